// The OpenGL renderer: a shadow pass into a depth map from the sun, then the opaque instanced
// groups, the blended groups far to near, the billboards and the ribbons. One draw call per
// mesh kind and blend mode per pass, whatever the number of objects or materials.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/render_batch.h"
#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"

namespace gf {
namespace {

// Side of the square shadow map in texels. The texture, the shadow viewport and the texel size
// given to the mesh shader all derive from it, so they change together.
constexpr int kShadowMapSize = 2048;
// Count closes the enum, so this sizes the arrays that are indexed by MeshKind.
constexpr size_t kMeshKinds = static_cast<size_t>(MeshKind::Count);

// One mesh kind on the GPU: a plain triangle list without indices. Its vertex array also holds the
// per-instance attributes, which BindInstances points anew before every draw.
struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei vertexCount = 0;
};

// Init has to succeed before Draw is called, and the GL context must be current for both and for
// the destructor. All instances of a frame share one buffer: UploadInstances fills it and notes
// where each group starts, then the shadow pass and the mesh passes draw from those starts.
class GlRenderer final : public Renderer {
public:
    bool Init(std::string& error);
    ~GlRenderer() override;
    void Draw(const RenderFrame& frame, const RenderBatch& batch, Vec2 pixelSize,
              RenderStats& stats) override;
    bool drawsPixels() const override { return true; }

private:
    void UploadInstances(const RenderFrame& frame);
    void BindInstances(const GpuMesh& mesh, size_t firstInstance);
    void DrawGroups(const RenderFrame& frame, bool transparent, RenderStats& stats);
    void DrawShadows(const RenderFrame& frame, RenderStats& stats);
    void DrawBillboards(const RenderFrame& frame, const RenderBatch& batch, RenderStats& stats);
    void DrawRibbons(const RenderFrame& frame, const RenderBatch& batch, RenderStats& stats);

    GlProgram meshProgram_, shadowProgram_, billboardProgram_, ribbonProgram_;
    std::array<GpuMesh, kMeshKinds> meshes_{};
    GLuint instanceBuffer_ = 0;
    // Index of each group's first instance in the shared buffer, valid from one UploadInstances to
    // the next.
    std::array<size_t, kMeshKinds> opaqueStart_{}, transparentStart_{};
    // Kept as a member so its capacity is reused from frame to frame.
    std::vector<InstanceData> instanceUpload_;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    GLuint billboardVao_ = 0, quadVbo_ = 0, billboardBuffer_ = 0;
    GLuint ribbonVao_ = 0, ribbonBuffer_ = 0;
    std::vector<RibbonVertex> ribbons_;
    // Memory layout of one billboard instance. The attribute pointers in Init take their offsets
    // from it, so a member added or retyped here needs a matching change there; hardness travels
    // in the w of the position.
    struct BillboardGpu {
        Vec4 positionHardness;
        Vec2 size;
        Color color;
    };
    std::vector<BillboardGpu> billboardUpload_;
};

// Creates every GL object that lives as long as the renderer. On failure it returns at once with
// `error` set and leaves what exists to the destructor.
bool GlRenderer::Init(std::string& error) {
    if (!meshProgram_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error))
        return false;
    if (!shadowProgram_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
        return false;
    if (!billboardProgram_.Build("billboard", shaders::kBillboardVertex,
                                 shaders::kBillboardFragment, error))
        return false;
    if (!ribbonProgram_.Build("ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment, error))
        return false;

    glGenBuffers(1, &instanceBuffer_);
    for (size_t k = 0; k < kMeshKinds; ++k) {
        const MeshData data = GenerateMesh(static_cast<MeshKind>(k));
        GpuMesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // GL copies the vertices during this call, so `data` may go out of scope afterwards.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(shaders::kPosition);
        glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(shaders::kNormal);
        glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Only the enabling and the once-per-instance step are set here; the pointers depend on
        // where a group starts and are left to BindInstances. The loop covers every location from
        // kModel to kParams, so the matrix columns, the colour and the emission must have theirs
        // within that span.
        for (GLuint loc = shaders::kModel; loc <= shaders::kParams; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        m.vertexCount = static_cast<GLsizei>(data.vertices.size());
    }

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // The null pointer reserves storage without uploading anything; the shadow pass fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how the reference depth compares with the stored one,
    // not the depth itself, so the shader has to read the map through a shadow sampler. LEQUAL
    // counts a surface at or before the stored depth as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has depth only. Colour output and reading are switched off, as desktop GL
    // can otherwise judge it incomplete for lacking a colour attachment.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The check applies to the bound framebuffer, so it has to come before the unbinding.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return error = "the shadow map framebuffer is incomplete", false;

    // A unit square centred on the origin, as two triangles of three corners each; the draw call's
    // vertex count of 6 comes from here.
    const float quad[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                            -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &billboardBuffer_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    const GLsizei stride = sizeof(BillboardGpu);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardGpu, positionHardness)));
    // A divisor of 1 moves to the next entry once per billboard, while location 0 keeps stepping
    // through the six corners.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardGpu, size)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardGpu, color)));
    glVertexAttribDivisor(3, 1);

    // Ribbon vertices arrive fully expanded from the CPU, so these attributes all step per vertex
    // and need no divisor.
    glGenVertexArrays(1, &ribbonVao_);
    glGenBuffers(1, &ribbonBuffer_);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
    const GLsizei rs = sizeof(RibbonVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, rs,
                          reinterpret_cast<void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, rs,
                          reinterpret_cast<void*>(offsetof(RibbonVertex, side)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, rs,
                          reinterpret_cast<void*>(offsetof(RibbonVertex, color)));
    // Unbinding keeps later attribute calls from altering the ribbon's vertex array.
    glBindVertexArray(0);
    return true;
}

// Works after a failed Init as well: handles not yet created are still 0, which the GL delete
// calls ignore. The programs free themselves through their own destructors.
GlRenderer::~GlRenderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    const GLuint buffers[] = {instanceBuffer_, quadVbo_, billboardBuffer_, ribbonBuffer_};
    glDeleteBuffers(4, buffers);
    const GLuint vaos[] = {billboardVao_, ribbonVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
}

// Packs all opaque groups and then all transparent ones into one buffer. If kinds 0 and 1 hold 3
// and 2 opaque instances, opaqueStart_ is 0 for the first and 3 for the second, and whatever
// follows starts at 5. An empty group gets a start too, but the draw loops skip it.
void GlRenderer::UploadInstances(const RenderFrame& frame) {
    instanceUpload_.clear();
    for (size_t k = 0; k < kMeshKinds; ++k) {
        opaqueStart_[k] = instanceUpload_.size();
        const auto& o = frame.opaque[k].instances;
        instanceUpload_.insert(instanceUpload_.end(), o.begin(), o.end());
    }
    for (size_t k = 0; k < kMeshKinds; ++k) {
        transparentStart_[k] = instanceUpload_.size();
        const auto& t = frame.transparent[k].instances;
        // The frame's order within a group is kept, because blending gives a different picture in
        // another order.
        instanceUpload_.insert(instanceUpload_.end(), t.begin(), t.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphaning the old storage lets the driver keep drawing last frame while this one uploads.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instanceUpload_.size() * sizeof(InstanceData)),
                 instanceUpload_.data(), GL_STREAM_DRAW);
}

// Points a mesh's instance attributes at the group beginning with `firstInstance`. The start is
// built into the pointers because instanced drawing in GL 3.3 always counts from instance 0: for a
// start of 3, every offset is moved on by 3 * sizeof(InstanceData).
void GlRenderer::BindInstances(const GpuMesh& mesh, size_t firstInstance) {
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer records the buffer bound at that moment in the bound vertex array, so
    // both bindings must come before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = firstInstance * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    // A mat4 attribute takes up four consecutive locations, one per column, so column c sits c *
    // sizeof(Vec4) into the model matrix.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            shaders::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(shaders::kEmission, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, emission)));
    glVertexAttribPointer(shaders::kParams, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, params)));
}

// Renders depth as seen from the light. It needs UploadInstances to have run for this frame, and
// it leaves the viewport at the map's size and face culling off, both of which Draw sets again
// afterwards.
void GlRenderer::DrawShadows(const RenderFrame& frame, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram_.id());
    glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       &frame.lightViewProjection[0][0]);
    // Both faces go into the map: thin quads and planes must still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves in stripes. Larger values start to detach shadows from the
    // objects casting them.
    glPolygonOffset(1.5f, 2.0f);
    // Pass 0 draws the opaque groups and pass 1 the transparent ones, so a see-through object
    // casts a shadow as full as a solid one.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < kMeshKinds; ++k) {
            const auto& group = pass == 0 ? frame.opaque[k] : frame.transparent[k];
            // Planes are left out of the map and cast no shadow.
            if (group.instances.empty() || static_cast<MeshKind>(k) == MeshKind::Plane) continue;
            BindInstances(meshes_[k], pass == 0 ? opaqueStart_[k] : transparentStart_[k]);
            glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[k].vertexCount,
                                  static_cast<GLsizei>(group.instances.size()));
            // Only the draw call is counted; DrawGroups counts the instances, so an object drawn
            // in both passes is not counted twice.
            ++stats.drawCalls;
        }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one blend class with whatever program and state Draw has set up. Groups go in MeshKind
// order, and inside a group the instances keep the order they were uploaded in.
void GlRenderer::DrawGroups(const RenderFrame& frame, bool transparent, RenderStats& stats) {
    for (size_t k = 0; k < kMeshKinds; ++k) {
        const auto& group = transparent ? frame.transparent[k] : frame.opaque[k];
        if (group.instances.empty()) continue;
        BindInstances(meshes_[k], transparent ? transparentStart_[k] : opaqueStart_[k]);
        glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[k].vertexCount,
                              static_cast<GLsizei>(group.instances.size()));
        ++stats.drawCalls;
        stats.instances += static_cast<uint32_t>(group.instances.size());
    }
}

void GlRenderer::DrawBillboards(const RenderFrame& frame, const RenderBatch& batch,
                                RenderStats& stats) {
    const auto& list = batch.billboards();
    if (list.empty()) return;
    // Repacks the batch's billboards into the layout the GPU reads, in batch order, reusing last
    // frame's memory.
    billboardUpload_.clear();
    for (const Billboard& b : list)
        billboardUpload_.push_back({Vec4(b.position, b.hardness), b.size, b.color});
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(billboardUpload_.size() * sizeof(BillboardGpu)),
                 billboardUpload_.data(), GL_STREAM_DRAW);
    glUseProgram(billboardProgram_.id());
    const Mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(billboardProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                       &viewProjection[0][0]);
    // The view matrix's rows are the camera's axes in world space.
    const Vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
    // glm indexes the column first, so holding the second index at 1 walks along row 1.
    const Vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
    glUniform3fv(billboardProgram_.Uniform("uCameraRight"), 1, &right[0]);
    glUniform3fv(billboardProgram_.Uniform("uCameraUp"), 1, &up[0]);
    glBindVertexArray(billboardVao_);
    // Six corners for each instance, one instance for each billboard.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.billboards += static_cast<uint32_t>(list.size());
}

void GlRenderer::DrawRibbons(const RenderFrame& frame, const RenderBatch& batch,
                             RenderStats& stats) {
    // The geometry depends on where the eye is, so it is rebuilt for every draw. The result is an
    // ordinary triangle list, hence the draw without instancing.
    batch.BuildRibbons(frame.eye, ribbons_);
    if (ribbons_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbons_.size() * sizeof(RibbonVertex)),
                 ribbons_.data(), GL_STREAM_DRAW);
    glUseProgram(ribbonProgram_.id());
    const Mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(ribbonProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                       &viewProjection[0][0]);
    glBindVertexArray(ribbonVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbons_.size()));
    ++stats.drawCalls;
    stats.ribbonVertices += static_cast<uint32_t>(ribbons_.size());
}

// Draws one frame in a fixed order: clear, upload, shadow map, opaque meshes, then everything
// blended. The upload has to come before both mesh passes, and the shadow map has to be finished
// before the mesh program samples it.
void GlRenderer::Draw(const RenderFrame& frame, const RenderBatch& batch, Vec2 pixelSize,
                      RenderStats& stats) {
    // Reset first, so the counts describe this frame only and are zero when there is no camera.
    stats = {};
    const GLsizei w = static_cast<GLsizei>(pixelSize.x), h = static_cast<GLsizei>(pixelSize.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // glClear leaves depth untouched while depth writes are off, so they are turned on before
    // clearing.
    glDepthMask(GL_TRUE);
    glClearColor(frame.background.r, frame.background.g, frame.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the window still gets the background colour, but nothing is drawn over it.
    if (!frame.hasCamera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    UploadInstances(frame);
    DrawShadows(frame, stats);
    // The shadow pass left the viewport at the size of its map.
    glViewport(0, 0, w, h);

    glUseProgram(meshProgram_.id());
    const Mat4 viewProjection = frame.projection * frame.view;
    const LightSettings& l = frame.light;
    // Intensity is folded into the colour, so the shader needs one value: (1, 0.97, 0.9) at 0.62
    // becomes about (0.62, 0.60, 0.56).
    const Vec3 lightColor = Vec3(l.color) * l.intensity;
    // The width of one shadow map texel in texture coordinates, 1/2048 or about 0.0005.
    const float texel = 1.0f / kShadowMapSize;
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(meshProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       &frame.lightViewProjection[0][0]);
    glUniform3fv(meshProgram_.Uniform("uLightDirection"), 1, &l.direction[0]);
    glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, &lightColor[0]);
    glUniform3f(meshProgram_.Uniform("uAmbientSky"), l.ambientSky.r, l.ambientSky.g,
                l.ambientSky.b);
    glUniform3f(meshProgram_.Uniform("uAmbientGround"), l.ambientGround.r, l.ambientGround.g,
                l.ambientGround.b);
    glUniform1f(meshProgram_.Uniform("uShadowStrength"), l.shadowStrength);
    glUniform2f(meshProgram_.Uniform("uShadowTexel"), texel, texel);
    glUniform3fv(meshProgram_.Uniform("uEye"), 1, &frame.eye[0]);
    // The fog colour equals the clear colour, so distant objects fade into the background with no
    // visible edge. For a far plane of 100 the range set next runs from 12 to 30.
    glUniform3f(meshProgram_.Uniform("uFogColor"), frame.background.r, frame.background.g,
                frame.background.b);
    // Fog only far out, so the play area stays crisp and the horizon melts into the sky.
    glUniform2f(meshProgram_.Uniform("uFogRange"), frame.farPlane * 0.12f, frame.farPlane * 0.3f);
    // The sampler uniform holds a texture unit number, so the 0 given to uShadowMap has to match
    // GL_TEXTURE0 here.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glUniform1i(meshProgram_.Uniform("uShadowMap"), 0);

    // Turned on again because the shadow pass switched it off.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed: faces wound counter-clockwise seen from outside come out
    // clockwise on screen through the LH view and projection.
    glFrontFace(GL_CW);
    // Opaque meshes go first with depth writes on, so the blended draws can be hidden behind them.
    DrawGroups(frame, false, stats);

    glEnable(GL_BLEND);
    // Alpha has its own factors so the window stays opaque: drawing 0.5 over the cleared 1 gives
    // 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so one of them
    // cannot cut a hole in another drawn later.
    glDepthMask(GL_FALSE);
    DrawGroups(frame, true, stats);
    // Ribbons and billboards are flat and have no inside, so they are drawn whichever way their
    // triangles wind.
    glDisable(GL_CULL_FACE);
    DrawRibbons(frame, batch, stats);
    DrawBillboards(frame, batch, stats);
    // Leaves depth writes on and blending off for whatever uses the context next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace

// Makes no GL calls and reports only what the frame and batch contain; draw calls and ribbon
// vertices keep the values they are reset to.
void NullRenderer::Draw(const RenderFrame& frame, const RenderBatch& batch, Vec2,
                        RenderStats& stats) {
    stats = {};
    stats.instances = static_cast<uint32_t>(frame.instanceCount());
    stats.billboards = static_cast<uint32_t>(batch.billboards().size());
}

// Returns null with `error` filled in when Init fails. The half-built renderer is destroyed on the
// way out, so the GL context has to be current for that case too.
std::unique_ptr<Renderer> MakeGlRenderer(std::string& error) {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

}  // namespace gf

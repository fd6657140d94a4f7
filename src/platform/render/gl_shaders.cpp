/*
 * Holds the GLSL text of four vertex and fragment pairs: lit meshes, their depth-only shadow pass,
 * camera-facing billboards and ribbons. Within a pair, the vertex stage's outputs must match the
 * fragment stage's inputs in name and type. The shadow pass and the lit pass both project through
 * uLightViewProjection, so they need the same matrix for depths to compare correctly.
 */
#include "platform/render/gl_shaders.h"

namespace gf::shaders {

// The model matrix arrives as four column vectors in locations 2 to 5, and each axis needs a
// nonzero scale or the inverse is undefined. With scale (2, 1, 1), normal (1, 1, 0) turns into
// (0.5, 1, 0) before normalizing.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLightSpace;
out vec4 vColor;
out vec3 vEmission;
out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Non-uniform scale bends normals; the inverse transpose keeps them square to the faces.
    vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vWorld = world.xyz;
    vLightSpace = uLightViewProjection * world;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vParams = iParams;
    gl_Position = uViewProjection * world;
}
)";

// ShadowLight maps clip space to 0..1 and treats points outside the map as lit. The bias grows
// from 0.0015 facing the light to 0.0055 edge-on, which keeps surfaces from shadowing themselves.
// uLightDirection is the way the light travels, hence the minus signs. Fog comes last so that it
// also covers glow, and squaring it keeps near haze thin: halfway gives 0.25.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLightSpace;
in vec4 vColor;
in vec3 vEmission;
in vec4 vParams;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float ShadowLight(vec3 n) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, -uLightDirection), 0.0);
    float bias = 0.0015 + 0.004 * slope;
    // A 4x4 grid of filtered taps: soft edges without a blur pass.
    float lit = 0.0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            vec2 offset = (vec2(float(x), float(y)) - 1.5) * uShadowTexel * 1.2;
            lit += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
        }
    return lit / 16.0;
}

void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float shadow = ShadowLight(n);
    float shade = mix(1.0, shadow, clamp(uShadowStrength * vParams.z, 0.0, 1.0));
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient * (0.8 + 0.2 * shade) + uLightColor * diffuse * shade);
    lit = mix(lit, vColor.rgb, clamp(vParams.x, 0.0, 1.0));
    lit += vEmission + vColor.rgb * vParams.y;
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    lit = mix(lit, uFogColor, fog * fog);
    fragColor = vec4(lit, vColor.a * (1.0 - clamp(vParams.w, 0.0, 1.0)));
}
)";

// Locations match the mesh shader's, so one vertex layout can feed both. The point (2, 2, 2, 1)
// lies outside the clip volume, so a triangle with all its corners there is dropped.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 7) in vec4 iEmission;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
    // Surfaces that cast no shadow are moved out of the light's view.
    if (iEmission.w < 0.5) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Depth is written without any colour output, so an empty main is enough.
const char* const kShadowFragment = R"(
void main() {}
)";

// With corners at ±0.5, iSize is the full width and height, and vCorner reaches ±1 at the edges,
// where the fragment fade ends.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionHardness;
layout(location = 2) in vec2 iSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vHardness;
void main() {
    vec3 world = iPositionHardness.xyz + uCameraRight * aCorner.x * iSize.x + uCameraUp * aCorner.y * iSize.y;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    vHardness = iPositionHardness.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Hardness 0 gives a round spot, solid up to 0.55 and gone at 1; hardness 1 fills the whole quad,
// corners included.
const char* const kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vHardness;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float soft = 1.0 - smoothstep(0.55, 1.0, d);
    float alpha = mix(soft, 1.0, clamp(vHardness, 0.0, 1.0));
    if (alpha <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// No camera vector is used here, so aSide must already hold both the direction and the distance
// from the centre line, in world units.
const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aSide;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition + aSide, 1.0);
}
)";

const char* const kRibbonFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace gf::shaders

# The extra command-line options of an end-to-end script: its sibling "<name>.args" file, one
# option per line, or none. Every runner of scripts reads them through this.
function(gf_script_args script out)
  get_filename_component(dir ${script} DIRECTORY)
  get_filename_component(name ${script} NAME_WE)
  set(extra)
  if(EXISTS ${dir}/${name}.args)
    file(STRINGS ${dir}/${name}.args extra)
  endif()
  set(${out} ${extra} PARENT_SCOPE)
endfunction()

# What keeps a full build affordable on a small machine; scripts/build-profile measures it.

# The compiler cache: by default ccache leaves alone a unit whose headers changed a moment ago, as the
# generated ones (moc output, unity sources) often have; their contents are what counts. The setting goes with
# each compile, so no one's own ccache.conf needs it.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# The linker: every test and benchmark program carries the whole application, so most of a build's links
# are large; mold links them in parallel and in a fraction of the default linker's time. Without it the
# default linker is used.
find_program(OVRI_MOLD mold)
if(OVRI_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Unity builds: many small units that read the same headers are compiled as fewer, larger ones. Names at
# file scope (static functions, anonymous namespaces) then share one unit with the others of the batch, so
# they must be unique within the target. GCC takes a file the unit includes for a header and warns of the
# anonymous types its coroutine frames and classes hold; here they are the file's own.
function(ovri_unity_build target batch_size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# Unity builds in groups: `sources` of `target` are compiled `batch_size` to a unit, in the groups `name`_0,
# `name`_1, …; a target built this way compiles the sources of no group one by one.
function(ovri_unity_groups target name batch_size)
  ovri_unity_build(${target} ${batch_size})
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(index 0)
  foreach(source IN LISTS ARGN)
    math(EXPR group "${index} / ${batch_size}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${name}_${group})
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# nlx_link_small_blocks(DIR)
#   Links the small-block allocation functions into every executable defined in DIR and
#   below it, and into the control DLL. Runtime module libraries (the SDK sample among
#   them) are left with the allocator every module author's library has.
function(nlx_link_small_blocks dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR target STREQUAL "nlx_flash_control")
      target_link_libraries(${target} PRIVATE nlx_small_blocks)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    nlx_link_small_blocks(${subdir})
  endforeach()
endfunction()

# The targets of targets.tsv: cross_targets, and for each NAME cross_NAME_{machine,deb,rpm,jvm} from its line
# and cross_NAME_{triple,qemu} from its toolchain file.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/DravelTables.cmake)
function(cross_read_targets)
  dravel_table_rows(lines ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/targets.tsv 5)
  set(cross_targets "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 name)
    list(APPEND cross_targets ${name})
    set(index 1)
    foreach(column machine deb rpm jvm)
      list(GET fields ${index} value)
      set(cross_${name}_${column} "${value}" PARENT_SCOPE)
      math(EXPR index "${index} + 1")
    endforeach()
    # What the toolchain file sets stays in this function's scope, but for the two values taken from it.
    include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../cmake/toolchains/${name}.cmake)
    set(cross_${name}_triple ${dravel_triple} PARENT_SCOPE)
    set(cross_${name}_qemu ${dravel_qemu} PARENT_SCOPE)
  endforeach()
  set(cross_targets ${cross_targets} PARENT_SCOPE)
endfunction()


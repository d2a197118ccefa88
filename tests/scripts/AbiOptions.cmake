# How the ABI baseline is recorded and compared, for RecordAbi.cmake and CheckAbi.cmake alike: what the
# library exports and the types those reach, with type ids from the types themselves (a new function adds its
# own lines, instead of renumbering every type after it), no paths or line numbers, and what
# tests/abi/libDravel.so.abi.suppr leaves out.
set(dravel_abi_suppressions ${CMAKE_CURRENT_LIST_DIR}/../abi/libDravel.so.abi.suppr)
set(dravel_abidiff_options --suppressions ${dravel_abi_suppressions})
set(dravel_abidw_options --no-corpus-path --no-comp-dir-path --no-show-locs --no-elf-needed --type-id-style hash
  --exported-interfaces-only ${dravel_abidiff_options})

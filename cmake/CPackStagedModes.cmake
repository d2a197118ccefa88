# Run by cpack once the files are installed into its staging folder, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS). What the install made itself (folders, the CPack metadata) took the umask's modes:
# group and others get the owner's, without writing, so that any umask gives 0755 and 0644.
execute_process(COMMAND chmod -R go=u-w ${CPACK_TEMPORARY_DIRECTORY} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "chmod failed on ${CPACK_TEMPORARY_DIRECTORY}")
endif()

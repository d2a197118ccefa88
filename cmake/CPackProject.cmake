# Read by cpack for every generator (CPACK_PROJECT_CONFIG_FILE): the archives it writes carry the time that
# configure took for this tree (cmake/DravelReproducible.cmake), whatever the caller's environment says now.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DRAVEL_SOURCE_DATE_EPOCH})
# What an earlier run left in packages/ (another layout's packages, another version's, their SHA256SUMS) is
# removed first, so that the folder holds this run's packages alone and SHA256SUMS lists every file of it.
file(GLOB earlier LIST_DIRECTORIES false ${CPACK_OUTPUT_FILE_PREFIX}/*.deb ${CPACK_OUTPUT_FILE_PREFIX}/*.ddeb
  ${CPACK_OUTPUT_FILE_PREFIX}/*.rpm ${CPACK_OUTPUT_FILE_PREFIX}/*.tar.gz ${CPACK_OUTPUT_FILE_PREFIX}/*.zip
  ${CPACK_OUTPUT_FILE_PREFIX}/SHA256SUMS)
if(earlier)
  file(REMOVE ${earlier})
endif()
# Where CPack staged them in a tree configured before it staged in a folder of its own.
file(REMOVE_RECURSE ${CPACK_OUTPUT_FILE_PREFIX}/_CPack_Packages)

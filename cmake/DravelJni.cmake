# The JNI headers of the configured JDK, as the imported target JNI::JNI, and nothing else of it: no library
# of the project links a JVM (the host check loads one at run time), so a cross build needs no JVM of the
# target to build. jni_md.h is the same on every Linux architecture.
set(JNI_INCLUDE_DIRS ${DRAVEL_JDK}/include ${DRAVEL_JDK}/include/linux)
foreach(header jni.h linux/jni_md.h)
  if(NOT EXISTS ${DRAVEL_JDK}/include/${header})
    message(FATAL_ERROR "${DRAVEL_JDK} has no include/${header}: set DRAVEL_JDK to a JDK home")
  endif()
endforeach()
add_library(JNI::JNI INTERFACE IMPORTED)
set_target_properties(JNI::JNI PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${JNI_INCLUDE_DIRS}")

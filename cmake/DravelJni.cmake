# The JNI headers of the configured JDK, as the imported target JNI::JNI, and nothing else of it: no library
# of the project links a JVM (the host check loads one at run time), so a cross build needs no JVM of the
# target to build. jni.h is the same on every platform; jni_md.h is the same on every Linux architecture, and
# on Windows it is the JDK's include/win32 one or, when the JDK is the build machine's Linux one (the mingw-w64
# build), the project's own in cmake/windows/. The bridge refuses at compile time a jni_md.h whose JNIEXPORT
# does not export from a DLL (bridge/JniExport.h).
if(WIN32)
  set(default_jni_md_dir ${DRAVEL_JDK}/include/win32)
  if(NOT EXISTS ${default_jni_md_dir}/jni_md.h)
    set(default_jni_md_dir ${PROJECT_SOURCE_DIR}/cmake/windows)
  endif()
else()
  set(default_jni_md_dir ${DRAVEL_JDK}/include/linux)
endif()
set(DRAVEL_JNI_MD_DIR ${default_jni_md_dir} CACHE PATH "The folder of the jni_md.h for the target")
set(JNI_INCLUDE_DIRS ${DRAVEL_JDK}/include ${DRAVEL_JNI_MD_DIR})
foreach(header ${DRAVEL_JDK}/include/jni.h ${DRAVEL_JNI_MD_DIR}/jni_md.h)
  if(NOT EXISTS ${header})
    message(FATAL_ERROR "${header} is missing: set DRAVEL_JDK to a JDK home (and DRAVEL_JNI_MD_DIR to the folder of the target's jni_md.h)")
  endif()
endforeach()
add_library(JNI::JNI INTERFACE IMPORTED)
set_target_properties(JNI::JNI PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${JNI_INCLUDE_DIRS}")

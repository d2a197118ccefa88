/* The machine-dependent JNI types and linkage for 64-bit Windows, as the JNI specification fixes them there:
 * what a Windows JDK's include/win32/jni_md.h declares. The mingw-w64 build uses it in place of the build
 * machine's Linux one, whose JNIEXPORT does not export from a DLL and whose jint is int, not long. */
#ifndef _JAVASOFT_JNI_MD_H_
#define _JAVASOFT_JNI_MD_H_

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef __int64 jlong;
typedef signed char jbyte;

#endif

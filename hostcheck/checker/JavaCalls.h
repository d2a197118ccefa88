#pragma once

#include <jni.h>

#include <string>

#include "JavaExceptions.h"
#include "JavaText.h"

// Java calls and text as the checks make and read them, beyond the JNI layer (jni/).
namespace hostcheck {

// The local references one check makes (a call through the bridge, its arguments and its answer), in a
// frame of the bridge's kind.
inline constexpr jint kCheckReferences = 64;

// The class whose natives the bridge provides, as the broker's JVM calls them.
inline constexpr const char* kParameters = "com/corvane/broker/jdbcnodes/JDBCParameters";

// The pending throwable as its toString() gives it, cleared; described too, so that its stack shows.
std::string takeThrowable(JNIEnv* env);

// Calls an instance method that returns an object; null, with the exception pending, when it or its lookup fails.
jobject callObject(JNIEnv* env, jobject target, const char* name, const char* signature, const jvalue* arguments);

// A Java string of UTF-8 text, decoded by the JVM's own strict decoder (malformed and unmappable input are
// reported, not replaced). Null when the text is not UTF-8: the complaint names the position of the bad bytes.
jstring decodeUtf8(JNIEnv* env, const std::string& bytes, std::string& complaint);

// The UTF-8 of a Java string, as String.getBytes(UTF_8) makes it: an unpaired surrogate shows as '?'. UTF-16
// units that are no Java string yet: utf8 (common/Utf8.h).
std::string utf8Of(JNIEnv* env, jstring text);

}  // namespace hostcheck

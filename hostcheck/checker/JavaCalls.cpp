/*
 * Moves text between UTF-8 bytes and Java strings, and turns pending exceptions into words, by
 * calling Java's own methods through JNI. callObject is the common step: it finds a method on the
 * object's class and calls it, leaving any exception pending. Its callers must therefore check and
 * clear before they go on, since JNI allows few calls while an exception is pending. decodeUtf8 is
 * strict and reports where the bytes go wrong; utf8Of and takeThrowable fall back to fixed words.
 */
#include "checker/JavaCalls.h"

namespace hostcheck {
namespace {

// StandardCharsets.UTF_8, or null with the failure pending.
jobject utf8Charset(JNIEnv* env) {
    const jclass charsets = env->FindClass("java/nio/charset/StandardCharsets");
    if (charsets == nullptr) {
        return nullptr;
    }
    const jfieldID field = env->GetStaticFieldID(charsets, "UTF_8", "Ljava/nio/charset/Charset;");
    return field == nullptr ? nullptr : env->GetStaticObjectField(charsets, field);
}

// The decoder's complaint, as its exception's message says it, with the position of the bad bytes.
std::string complaintOf(JNIEnv* env, jobject input) {
    // The exception is held and cleared first, because getMessage may not be called while it is
    // pending.
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    auto message = thrown == nullptr ? nullptr
                                     : static_cast<jstring>(callObject(env, thrown, "getMessage",
                                                                       "()Ljava/lang/String;", nullptr));
    // getMessage may itself throw; the complaint then gives the position alone.
    if (dravel::clearPendingException(env)) {
        message = nullptr;
    }
    const jclass buffer = env->FindClass("java/nio/Buffer");
    const jmethodID position = buffer == nullptr ? nullptr : env->GetMethodID(buffer, "position", "()I");
    // The decoder leaves the input buffer's position at the start of the bad bytes, counted from
    // 0. For the letter a followed by the byte FF this is 1, and the complaint reads "at byte 1:
    // Input length = 1". When the position can't be had it is -1.
    jint at = position == nullptr ? -1 : env->CallIntMethodA(input, position, nullptr);
    if (dravel::clearPendingException(env)) {
        at = -1;
    }
    std::string complaint = "at byte " + std::to_string(at);
    if (message != nullptr) {
        complaint += ": " + utf8Of(env, message);
    }
    return complaint;
}

}  // namespace

// The target must not be null. The lookup starts from the object's actual class and finds
// inherited methods too, such as getMessage. Null can mean a missing method, a throw or a null
// result, which just the exception check tells apart.
jobject callObject(JNIEnv* env, jobject target, const char* name, const char* signature, const jvalue* arguments) {
    const jclass type = env->GetObjectClass(target);
    const jmethodID method = env->GetMethodID(type, name, signature);
    return method == nullptr ? nullptr : env->CallObjectMethodA(target, method, arguments);
}

// On failure the result is null, complaint is set and no exception is left pending. The objects
// made are local references, left to the caller's local frame.
jstring decodeUtf8(JNIEnv* env, const std::string& bytes, std::string& complaint) {
    // Each step's object, or null when a step failed: every call that may throw is checked before the next.
    const auto made = [env](jobject object) { return env->ExceptionCheck() == JNI_TRUE ? nullptr : object; };
    const jsize length = static_cast<jsize>(bytes.size());
    const jbyteArray array = env->NewByteArray(length);
    const jobject charset = array == nullptr ? nullptr : made(utf8Charset(env));
    const jclass buffers = charset == nullptr ? nullptr : env->FindClass("java/nio/ByteBuffer");
    const jmethodID wrap =
        buffers == nullptr ? nullptr : env->GetStaticMethodID(buffers, "wrap", "([B)Ljava/nio/ByteBuffer;");
    // A failure in any step above ends up here as null, the array's included, so one test and one
    // clearing serve them all.
    if (wrap == nullptr) {
        complaint = "the JVM's UTF-8 decoder is not there";
        dravel::clearPendingException(env);
        return nullptr;
    }
    env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes.data()));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): bytes as JNI's
    jvalue argument{};
    argument.l = array;  // NOLINT(cppcoreguidelines-pro-type-union-access): JNI's argument type
    const jobject input = made(env->CallStaticObjectMethodA(buffers, wrap, &argument));
    // A new decoder reports malformed and unmappable input, its default, where String's constructor would
    // replace it.
    const jobject decoder =
        input == nullptr ? nullptr
                         : made(callObject(env, charset, "newDecoder", "()Ljava/nio/charset/CharsetDecoder;", nullptr));
    if (decoder == nullptr) {
        complaint = "the JVM's UTF-8 decoder could not be made";
        dravel::clearPendingException(env);
        return nullptr;
    }
    // The same buffer object is used again in complaintOf, which reads how far decode came in it.
    argument.l = input;  // NOLINT(cppcoreguidelines-pro-type-union-access)
    const jobject decoded =
        made(callObject(env, decoder, "decode", "(Ljava/nio/ByteBuffer;)Ljava/nio/CharBuffer;", &argument));
    if (decoded == nullptr) {
        complaint = complaintOf(env, input);
        return nullptr;
    }
    const jobject text = made(callObject(env, decoded, "toString", "()Ljava/lang/String;", nullptr));
    if (text == nullptr) {
        complaint = "the decoded text could not be had";
        dravel::clearPendingException(env);
    }
    return static_cast<jstring>(text);
}

// Goes through getBytes because JNI's own GetStringUTFChars gives modified UTF-8: a character
// beyond U+FFFF, such as U+1F600, would come out as 6 bytes and not 4. The text must not be null.
std::string utf8Of(JNIEnv* env, jstring text) {
    const jobject charset = utf8Charset(env);
    jvalue argument{};
    argument.l = charset;  // NOLINT(cppcoreguidelines-pro-type-union-access): JNI's argument type
    const auto bytes = charset == nullptr ? nullptr
                                          : static_cast<jbyteArray>(callObject(
                                                env, text, "getBytes", "(Ljava/nio/charset/Charset;)[B", &argument));
    // An exception is cleared and a question mark returned, so the caller can go on making JNI
    // calls.
    if (bytes == nullptr || env->ExceptionCheck() == JNI_TRUE) {
        dravel::clearPendingException(env);
        return "?";
    }
    std::string utf8(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<jbyte*>(utf8.data()));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    return utf8;
}

// An exception must be pending at the call: thrown goes to callObject, which does not accept null.
std::string takeThrowable(JNIEnv* env) {
    const jthrowable thrown = env->ExceptionOccurred();
    // Describing comes before clearing, as it prints the pending exception with its stack trace to
    // System.err; toString can be called just after the clearing.
    env->ExceptionDescribe();
    env->ExceptionClear();
    const auto text = static_cast<jstring>(callObject(env, thrown, "toString", "()Ljava/lang/String;", nullptr));
    if (text == nullptr || env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionClear();
        // Used when toString threw or gave null; the description already printed is then the one
        // account of the exception.
        return "an exception (described below)";
    }
    return utf8Of(env, text);
}

}  // namespace hostcheck

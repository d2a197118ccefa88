#include <algorithm>
#include <cstring>

#include "TovWstring.h"
#include "java_lang_String.h"
#if OTHERHOST_HOSTILE
#include "Hostile.h"
#endif

namespace {

const char16_t kEmpty[] = u"";

#if OTHERHOST_PADDED
// The padded layout's own field, which every change writes: a build whose headers declare the smaller
// layout sees its bytes past the end change.
constexpr std::uint64_t kRevision = 0x2F2F2F2F2F2F2F2FU;
#endif

}  // namespace

TovWstring::TovWstring() : length_(0), units_(nullptr) {
#if OTHERHOST_PADDED
    revision_ = kRevision;
    std::fill(reserved_, reserved_ + 3, 0);
#endif
}

TovWstring::TovWstring(const TovWstring& other) : TovWstring() { assign(other.c_str(), other.length_); }

TovWstring::~TovWstring() { delete[] units_; }

TovWstring& TovWstring::assign(const char16_t* units, unsigned int count) {
#if OTHERHOST_HOSTILE
    otherhost::hostile::stringFault();
#endif
    char16_t* const copy = count == 0 ? nullptr : new char16_t[count + 1];
    if (copy != nullptr) {
        std::memcpy(copy, units, count * sizeof(char16_t));
        copy[count] = 0;
    }
    delete[] units_;
    units_ = copy;
    length_ = count;
#if OTHERHOST_PADDED
    revision_ = kRevision;
#endif
#if OTHERHOST_OVERRUN_BYTE
    // The fault variant: one byte past the object its headers declare, as a field of another version would.
    reinterpret_cast<volatile unsigned char*>(this)[sizeof(*this)] = 0x2F;
#endif
    return *this;
}

TovWstring& TovWstring::operator=(const TovWstring& other) {
    if (this != &other) {
        assign(other.c_str(), other.length_);
    }
    return *this;
}

const char16_t* TovWstring::c_str() const { return units_ == nullptr ? kEmpty : units_; }

unsigned int TovWstring::length() const { return length_; }

bool TovWstring::equals(const char16_t* text) const {
    const char16_t* const own = c_str();
    for (unsigned int index = 0; index < length_; ++index) {
        if (text[index] == 0 || text[index] != own[index]) {
            return false;
        }
    }
    return text[length_] == 0;
}

jstring java_lang_String::createString(JNIEnv* env, const char16_t* units, jint length) {
    const jstring made = env->NewString(reinterpret_cast<const jchar*>(units), length);
#if OTHERHOST_HOSTILE
    if (made != nullptr && otherhost::hostile::stringComplains()) {
        // A JNI call after a Java method's, without asking whether that threw: -Xcheck:jni reports it.
        const jclass type = env->GetObjectClass(made);
        const jobject same = env->CallObjectMethod(made, env->GetMethodID(type, "toString", "()Ljava/lang/String;"));
        env->GetStringLength(made);
        env->DeleteLocalRef(same);
        env->DeleteLocalRef(type);
    }
#endif
    return made;
}

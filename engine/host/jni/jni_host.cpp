// JNI host calls. Every call runs inside its own local frame, so each local reference it makes
// is released when it returns, whatever the thread; every pending exception is taken and
// cleared before the next JNI call. Lookups happen outside the cache lock: finding a method
// runs the class's static initialiser, which may itself call back into the host.
#include "engine/host/jni/jni_host.h"

#include <algorithm>
#include <vector>

#include "engine/host/jni/modified_utf8.h"

namespace lv {
namespace {

// Detaches, at thread exit, a thread that threadEnv attached (never one attached by others).
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// A slash path of identifiers; anything else could never name a class and would only draw
// check warnings from FindClass.
bool validClassPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.' || c == ';' || c == '[' || c == '\0') return false;
        if (c == '/' && path[i + 1] == '/') return false;
    }
    return true;
}

std::string readString(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};  // out of memory: the exception is left for the caller to take
    std::string out = jni::fromModifiedUtf8(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jclass globalClass(JNIEnv* env, const char* path) {
    jclass local = env->FindClass(path);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

JNIEnv* JniHost::threadEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc != JNI_EDETACHED) return nullptr;
    char name[] = "lumivale-host";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&attached, &args) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args) != JNI_OK) {
        return nullptr;
    }
#endif
    t_attachment.vm = vm;
    return attached;
}

jobject JniHost::classLoaderOf(JNIEnv* env, jclass cls) {
    jclass classClass = env->GetObjectClass(cls);
    jmethodID get = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    env->DeleteLocalRef(classClass);
    if (!get) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject loader = env->CallObjectMethod(cls, get);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return loader;
}

JniHost::JniHost(JavaVM* vm, jobject classLoader) : vm_(vm) {
    JNIEnv* env = threadEnv(vm_);
    if (!env || env->PushLocalFrame(8) != JNI_OK) {
        if (env) env->ExceptionClear();
        vm_ = nullptr;  // every call reports the host unreachable
        return;
    }
    classNotFound_ = globalClass(env, "java/lang/ClassNotFoundException");
    noClassDef_ = globalClass(env, "java/lang/NoClassDefFoundError");
    noSuchMethod_ = globalClass(env, "java/lang/NoSuchMethodError");
    if (jclass object = env->FindClass("java/lang/Object")) {
        toString_ = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    }
    env->ExceptionClear();
    if (classLoader) {
        if (jclass loaderClass = env->FindClass("java/lang/ClassLoader")) {
            loadClass_ =
                env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        }
        env->ExceptionClear();
        if (loadClass_) loader_ = env->NewGlobalRef(classLoader);
    }
    env->PopLocalFrame(nullptr);
}

JniHost::~JniHost() {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return;
    for (auto& [path, cls] : classes_) env->DeleteGlobalRef(cls);
    for (jobject ref : {static_cast<jobject>(classNotFound_), static_cast<jobject>(noClassDef_),
                        static_cast<jobject>(noSuchMethod_), loader_}) {
        if (ref) env->DeleteGlobalRef(ref);
    }
}

void JniHost::setCaching(bool on) {
    // Entries already made stay until destruction, so a call on another thread that holds one
    // keeps a valid class.
    std::lock_guard lock(mutex_);
    caching_ = on;
}

HostReply JniHost::invoke(const HostCall& call, const HostSignature& signature) {
    JNIEnv* env = threadEnv(vm_);
    if (!env) return {HostStatus::Unavailable, {}, "this thread cannot reach the VM"};
    if (env->PushLocalFrame(jint(call.args.size()) + 8) != JNI_OK) {
        env->ExceptionClear();
        return {HostStatus::Unavailable, {}, "out of local references"};
    }
    HostReply reply = invokeIn(env, call, signature);
    env->PopLocalFrame(nullptr);
    return reply;
}

HostReply JniHost::invokeIn(JNIEnv* env, const HostCall& call, const HostSignature& signature) {
    HostReply failure;
    jclass cls = findClass(env, call.classPath, failure);
    if (!cls) return failure;
    jmethodID method = findMethod(env, cls, call, failure);
    if (!method) return failure;

    std::vector<jvalue> args(call.args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& arg = call.args[i];
        switch (signature.params[i]) {
            case HostType::Bool:
                args[i].z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
                break;
            case HostType::Int:
                args[i].i = std::get<std::int32_t>(arg);
                break;
            case HostType::String: {
                jstring text =
                    env->NewStringUTF(jni::toModifiedUtf8(std::get<std::string>(arg)).c_str());
                if (!text) return takeException(env, HostStatus::Threw);
                args[i].l = text;
                break;
            }
            case HostType::Void:
                break;
        }
    }

    HostReply reply;
    switch (signature.result) {
        case HostType::Void:
            env->CallStaticVoidMethodA(cls, method, args.data());
            break;
        case HostType::Bool: {
            const jboolean b = env->CallStaticBooleanMethodA(cls, method, args.data());
            reply.value = b != JNI_FALSE;
            break;
        }
        case HostType::Int:
            reply.value = std::int32_t(env->CallStaticIntMethodA(cls, method, args.data()));
            break;
        case HostType::String: {
            auto text =
                static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, args.data()));
            // A null String reads as empty text, like a missing method.
            if (!env->ExceptionCheck()) reply.value = text ? readString(env, text) : std::string();
            break;
        }
    }
    if (env->ExceptionCheck()) return takeException(env, HostStatus::Threw);
    return reply;
}

jclass JniHost::findClass(JNIEnv* env, std::string_view classPath, HostReply& failure) {
    if (!validClassPath(classPath)) {
        failure = {HostStatus::MissingClass, {}, {}};
        return nullptr;
    }
    bool caching;
    {
        std::lock_guard lock(mutex_);
        caching = caching_;
        if (caching) {
            auto it = classes_.find(classPath);
            if (it != classes_.end()) return it->second;
            if (missingClasses_.find(classPath) != missingClasses_.end()) {
                failure = {HostStatus::MissingClass, {}, {}};
                return nullptr;
            }
        }
    }
    jclass local = loadClass(env, classPath, failure);
    if (!local && caching && failure.status == HostStatus::MissingClass) {
        // Not found by this backend's loader: it never will be (see missingClasses_). A failed
        // static initialiser or a throwing loader is not a miss and is tried again.
        std::lock_guard lock(mutex_);
        missingClasses_.emplace(classPath);
    }
    if (!local || !caching) return local;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        env->ExceptionClear();
        failure = {HostStatus::Unavailable, {}, "out of global references"};
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto [it, inserted] = classes_.emplace(std::string(classPath), global);
    if (!inserted) env->DeleteGlobalRef(global);  // another thread found it first
    return it->second;
}

jclass JniHost::loadClass(JNIEnv* env, std::string_view classPath, HostReply& failure) {
    if (loader_) {
        std::string dotted(classPath);
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring name = env->NewStringUTF(jni::toModifiedUtf8(dotted).c_str());
        if (!name) {
            failure = takeException(env, HostStatus::Threw);
            return nullptr;
        }
        jobject cls = env->CallObjectMethod(loader_, loadClass_, name);
        env->DeleteLocalRef(name);
        if (env->ExceptionCheck()) {
            failure = takeException(env, HostStatus::MissingClass);
            if (failure.status != HostStatus::MissingClass) return nullptr;
        } else if (cls) {
            return static_cast<jclass>(cls);
        }
    }
    jclass cls = env->FindClass(jni::toModifiedUtf8(classPath).c_str());
    if (cls) return cls;
    failure = env->ExceptionCheck() ? takeException(env, HostStatus::MissingClass)
                                    : HostReply{HostStatus::MissingClass, {}, {}};
    return nullptr;
}

jmethodID JniHost::findMethod(JNIEnv* env, jclass cls, const HostCall& call, HostReply& failure) {
    // Looked up in a per-thread buffer so the per-frame call does not allocate.
    thread_local std::string probe;
    probe.assign(call.classPath).append(1, '\n').append(call.method).append(1, '\n');
    probe.append(call.signature);
    bool caching;
    {
        std::lock_guard lock(mutex_);
        caching = caching_;
        if (caching) {
            auto it = methods_.find(std::string_view(probe));
            if (it != methods_.end()) {
                if (!it->second) failure = {HostStatus::MissingMethod, {}, {}};
                return it->second;
            }
        }
    }
    // The initialiser run by the lookup may call the host on this thread and reuse `probe`.
    std::string key = probe;
    jmethodID method = env->GetStaticMethodID(cls, jni::toModifiedUtf8(call.method).c_str(),
                                              jni::toModifiedUtf8(call.signature).c_str());
    if (!method) {
        failure = env->ExceptionCheck() ? takeException(env, HostStatus::MissingMethod)
                                        : HostReply{HostStatus::MissingMethod, {}, {}};
        // A loaded class never gains a method, so a miss can be kept; a failed initialiser
        // is not a miss and is tried again.
        if (failure.status != HostStatus::MissingMethod) return nullptr;
    }
    if (caching) {
        std::lock_guard lock(mutex_);
        methods_.emplace(std::move(key), method);
    }
    return method;
}

HostReply JniHost::takeException(JNIEnv* env, HostStatus missing) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown) return {missing, {}, {}};
    HostReply reply{HostStatus::Threw, {}, {}};
    if (missing == HostStatus::MissingClass &&
        ((classNotFound_ && env->IsInstanceOf(thrown, classNotFound_)) ||
         (noClassDef_ && env->IsInstanceOf(thrown, noClassDef_)))) {
        reply.status = missing;
    } else if (missing == HostStatus::MissingMethod && noSuchMethod_ &&
               env->IsInstanceOf(thrown, noSuchMethod_)) {
        reply.status = missing;
    }
    if (reply.status == HostStatus::Threw) {
        auto text =
            toString_ ? static_cast<jstring>(env->CallObjectMethod(thrown, toString_)) : nullptr;
        if (env->ExceptionCheck() || !text) {
            env->ExceptionClear();
            reply.message = "an exception";
        } else {
            reply.message = readString(env, text);
            env->ExceptionClear();
            env->DeleteLocalRef(text);
        }
    }
    env->DeleteLocalRef(thrown);
    return reply;
}

}  // namespace lv

// The host reached over JNI: static methods of the app's classes, found through the app's class
// loader. Built against jni.h only; the VM is the one the process already runs (handed over at
// start-up), so this library never links the VM itself.
#pragma once

#include <jni.h>

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/host/host.h"

namespace lv {

class JniHost final : public HostBackend {
  public:
    // classLoader: the app's loader (an app's classes are not on the system class path); classes
    // are loaded through its loadClass, then through FindClass. May be null: FindClass only. A
    // global reference is kept; the caller keeps its own reference.
    // Must be made on a thread that can reach the VM (it attaches when needed).
    JniHost(JavaVM* vm, jobject classLoader = nullptr);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Found classes (as global references), missing classes and method lookups, hits and
    // misses, are kept by default. Off: every call looks both up again.
    void setCaching(bool on);

    // The loader that loaded `cls` (Class.getClassLoader), a local reference; what a native
    // start-up entry hands to the constructor. Null when it cannot be had.
    static jobject classLoaderOf(JNIEnv* env, jclass cls);

    // The calling thread's environment, attaching the thread when it is not attached yet; a
    // thread attached here is detached when it ends. Null when the VM refuses.
    static JNIEnv* threadEnv(JavaVM* vm);

  protected:
    HostReply invoke(const HostCall& call, const HostSignature& signature) override;

  private:
    HostReply invokeIn(JNIEnv* env, const HostCall& call, const HostSignature& signature);
    jclass findClass(JNIEnv* env, std::string_view classPath, HostReply& failure);
    jclass loadClass(JNIEnv* env, std::string_view classPath, HostReply& failure);
    jmethodID findMethod(JNIEnv* env, jclass cls, const HostCall& call, HostReply& failure);
    // Clears the pending exception; a lookup miss becomes `missing`, anything else Threw.
    HostReply takeException(JNIEnv* env, HostStatus missing);

    JavaVM* vm_;
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    jmethodID toString_ = nullptr;
    jclass classNotFound_ = nullptr;
    jclass noClassDef_ = nullptr;
    jclass noSuchMethod_ = nullptr;

    std::mutex mutex_;
    bool caching_ = true;
    // Looked up by view, so a cached call allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::unordered_map<std::string, jclass, KeyHash, std::equal_to<>> classes_;     // global refs
    std::unordered_map<std::string, jmethodID, KeyHash, std::equal_to<>> methods_;  // null: missing
    // Classes the loader did not have. The loader is fixed for this backend's life, and a class
    // loader that once answered "not found" for a name answers the same again, so a miss is kept
    // instead of costing two failed lookups (loadClass, FindClass) on every call: a host without
    // the ad classes is asked for the banner height every frame. Only another loader (a new
    // backend) may find such a class.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> missingClasses_;
};

}  // namespace lv

// The test VM. Output goes through the VM's vfprintf hook, so check warnings, which the VM
// only prints, can be read back and asserted on.
#include "tests/engine/host/jvm/test_vm.h"

#include "engine/host/jni/modified_utf8.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace lv::testvm {
namespace {

// Creates one Java VM for the test process and gives the tests their own way into it, separate
// from the backend they check. start() has to succeed before env() returns anything, and the
// environment from env() is what newClassLoader() and callStaticString() work with. Whatever the
// VM prints through the hook collects in one string until takeOutput() empties it; this mutex
// guards that string, because the VM may print from any thread.
std::mutex g_outputMutex;
std::string g_output;
// Set once by start() without a lock, so the first start() has to finish before other threads use
// it.
JavaVM* g_vm = nullptr;

jint JNICALL capture(FILE* stream, const char* format, va_list args) {
    va_list copy;
    // Formatting consumes a va_list, so the first attempt works on a copy and args stays usable
    // for a second one.
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string text;
    // n excludes the terminator: 511 characters fit in the buffer, while 512 were cut short and
    // are formatted again at full size.
    if (n >= int(sizeof small)) {
        text.resize(size_t(n));
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    } else if (n > 0) {
        text.assign(small, size_t(n));
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::lock_guard lock(g_outputMutex);
    g_output += text;
    return n;
}

}  // namespace

JavaVM* start(bool checkedJni) {
    // Later calls return the running VM, and their checkedJni has no effect.
    if (g_vm) return g_vm;
    std::vector<JavaVMOption> options;
    auto add = [&](const char* text, void* extra = nullptr) {
        // Only the pointer is stored, so the text must live until the VM is created; string
        // literals do.
        options.push_back({const_cast<char*>(text), extra});
    };
    if (checkedJni) add("-Xcheck:jni");
    add("-Djava.class.path=");
    add("-Xmx64m");
    add("-XX:+UseSerialGC");
    add("-XX:-UsePerfData");
    add("-Xshare:auto");
    add("vfprintf", reinterpret_cast<void*>(&capture));
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    // Taken after the last add(), since a growing vector moves its elements.
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* e = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args);
    if (rc != JNI_OK) {
        std::lock_guard lock(g_outputMutex);
        // Kept with the VM's output so that a caller can show the reason through takeOutput().
        g_output += "JNI_CreateJavaVM failed: " + std::to_string(rc) + "\n";
        return nullptr;
    }
    g_vm = vm;
    return g_vm;
}

JNIEnv* env() {
    void* e = nullptr;
    // Also null on a thread that is not attached to the VM; this function does not attach it.
    if (!g_vm || g_vm->GetEnv(&e, JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(e);
}

std::string takeOutput() {
    std::lock_guard lock(g_outputMutex);
    return std::exchange(g_output, {});
}

jobject newClassLoader(JNIEnv* env, const std::string& path) {
    if (env->PushLocalFrame(16) != JNI_OK) return nullptr;
    jobject result = nullptr;
    jclass fileClass = env->FindClass("java/io/File");
    jclass uriClass = env->FindClass("java/net/URI");
    jclass urlClass = env->FindClass("java/net/URL");
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    if (fileClass && uriClass && urlClass && loaderClass) {
        jmethodID newFile = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
        jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
        jmethodID toUrl = env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
        jmethodID newLoader = env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V");
        jobject file = env->NewObject(fileClass, newFile, env->NewStringUTF(path.c_str()));
        // For an existing folder toURI() ends in a slash, and URLClassLoader treats only such URLs
        // as folders, others as JAR files. Each step is skipped once an exception is pending,
        // because most JNI calls are not allowed then.
        jobject uri = env->ExceptionCheck() ? nullptr : env->CallObjectMethod(file, toUri);
        jobject url = env->ExceptionCheck() ? nullptr : env->CallObjectMethod(uri, toUrl);
        jobjectArray urls = env->ExceptionCheck() ? nullptr : env->NewObjectArray(1, urlClass, url);
        jobject loader =
            env->ExceptionCheck() ? nullptr : env->NewObject(loaderClass, newLoader, urls);
        // The local reference dies with the frame popped below, so the caller gets a global one
        // and owns it.
        if (!env->ExceptionCheck() && loader) result = env->NewGlobalRef(loader);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->PopLocalFrame(nullptr);
    return result;
}

std::string callStaticString(JNIEnv* env, jobject loader, const char* dottedClass,
                             const char* method, const char* signature, const char* arg) {
    if (env->PushLocalFrame(16) != JNI_OK) return {};
    std::string out;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    // loadClass() takes the name with dots, unlike FindClass(), which takes slashes.
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    auto cls = static_cast<jclass>(
        env->CallObjectMethod(loader, loadClass, env->NewStringUTF(dottedClass)));
    jmethodID id = env->ExceptionCheck() ? nullptr : env->GetStaticMethodID(cls, method, signature);
    if (id) {
        auto text = static_cast<jstring>(
            arg ? env->CallStaticObjectMethod(cls, id,
                                              env->NewStringUTF(jni::toModifiedUtf8(arg).c_str()))
                : env->CallStaticObjectMethod(cls, id));
        if (!env->ExceptionCheck() && text) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            out = jni::fromModifiedUtf8(chars);
            env->ReleaseStringUTFChars(text, chars);
        }
    }
    // An exception is printed and cleared, so the caller sees "", just as for a null or empty Java
    // string.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->PopLocalFrame(nullptr);
    return out;
}

}  // namespace lv::testvm

// The phone library's entry points. JNI_OnLoad runs when the host loads the library: it hands
// the VM to the jni host backend, with the class loader of the host's own classes, and calls the
// native start-up entry. The host activity's GL surface then drives the game through the
// natives below, all on its GL thread: init (the view and launch), one frame a draw, pause and
// resume, its surface (and GL context) lost and made again, touches and keys. Relies on jni.h,
// EGL (to see whether a GL context is current) and the engine's gl renderer.
#include <EGL/egl.h>
#include <SDL.h>
#include <jni.h>

#include <memory>
#include <string>

#include "app/game_application.h"
#include "common/globals.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/touch.h"
#include "engine/host/host.h"
#include "engine/host/jni/jni_host.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"
#include "host/ad_bridge.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr jint kAndroidKeyBack = 4;  // KeyEvent.KEYCODE_BACK

// Draws into the gl renderer's frame and copies it onto the surface the host made current.
class SurfaceFrameDrawer final : public lv::FrameDrawer {
  public:
    explicit SurfaceFrameDrawer(lv::GlRenderer& gl) : gl_(gl), scene_(gl) {}
    void drawFrame(lv::Node& scene, lv::Color4B veil) override {
        if (gl_.contextLost()) return;  // the surface is gone: nothing to draw into
        gl_.beginFrame({0, 0, 0, 1});
        scene_.drawFrame(scene, veil);
        gl_.blitFrame(gl_.frameWidth(), gl_.frameHeight());
        gl_.bindFrame();
    }

  private:
    lv::GlRenderer& gl_;
    lv::SceneFrameDrawer scene_;
};

// The engine's view on the phone: the renderer over the host's surface (or, with no GL context
// current, the null renderer) and its frame drawer. It outlives a relaunch in the same process
// and is never freed: the process ends with the host's GL context already gone, so there is
// nothing left to give its objects back to.
struct PhoneView {
    std::unique_ptr<lv::Renderer> renderer;
    std::unique_ptr<lv::FrameDrawer> drawer;
};
PhoneView* g_view = nullptr;
bool g_launched = false;

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

void openView(int width, int height) {
    g_view = new PhoneView();
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        auto gl = std::make_unique<lv::GlRenderer>(width, height);
        g_view->drawer = std::make_unique<SurfaceFrameDrawer>(*gl);
        g_view->renderer = std::move(gl);
    } else {
        lv::log("phone: no GL context is current; the game runs without drawing");
        g_view->renderer = lv::createNullRenderer();
        g_view->drawer = std::make_unique<lv::SceneFrameDrawer>(*g_view->renderer);
    }
    lv::Renderer::setCurrent(g_view->renderer.get());
}

lv::Vec2 at(jfloat x, jfloat y) {
    return {float(x), float(y)};
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    lv::setLogToStderr(true);
    lv::trace::setCapture(false);
    // The process and its signals belong to the host's VM, not to the sound library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // nobody reads an in-memory trace on a phone

    // The loading thread resolves classes through the loader of the class that loaded us, which
    // is the app's: keep that loader for the calls made later from the GL thread.
    jobject loader = nullptr;
    for (const char* path : {AdBridge::kClass, AppActivityClassName}) {
        jclass cls = env->FindClass(path);
        if (!cls) {
            env->ExceptionClear();
            continue;
        }
        loader = lv::JniHost::classLoaderOf(env, cls);
        env->DeleteLocalRef(cls);
        if (loader) break;
    }
    lv::host().install(std::make_unique<lv::JniHost>(vm, loader));
    if (loader) env->DeleteLocalRef(loader);

    lumivale_native_startup();
    return JNI_VERSION_1_6;
}

// The host's surface is ready: asset and data folders, the frame in pixels, then launch.
// Without a data folder (null or empty) the game does not start: its store and screenshots
// would land in whatever folder the process happens to run in. The host's next call with one
// starts it.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeInit(
    JNIEnv* env, jclass, jstring assetDir, jstring dataDir, jint width, jint height) {
    const std::string data = text(env, dataDir);
    if (data.empty()) {
        lv::log("phone: nativeInit got no data folder; the game does not start");
        return;
    }
    if (g_launched) lumivale_native_startup();  // a relaunch in the same process
    lv::Application* app = lv::Application::getInstance();
    if (!app) return;
    lv::files::setAssetDir(text(env, assetDir));
    lv::files::setWritableDir(data);
    lv::openStore(data);
    lv::Director* director = lv::Director::getInstance();
    director->setFrameSize(float(width), float(height));
    app->initGLContextAttrs();
    if (!g_view) openView(width, height);
    director->setFrameDrawer(g_view->drawer.get());
    g_launched = app->applicationDidFinishLaunching();
}

// One frame: the host's surface draws at the display's 60 Hz.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeRender(JNIEnv*,
                                                                                     jclass) {
    if (g_launched) lv::Director::getInstance()->step(kFrame);
}

// The host stops drawing while paused, so these reach the application at once instead of
// waiting in the input queue for a frame that will not come.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeOnPause(JNIEnv*,
                                                                                      jclass) {
    if (lv::Application* app = lv::Application::getInstance(); app && g_launched) {
        app->applicationDidEnterBackground();
    }
}

extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeOnResume(JNIEnv*,
                                                                                       jclass) {
    if (lv::Application* app = lv::Application::getInstance(); app && g_launched) {
        app->applicationWillEnterForeground();
    }
}

// The host's GL surface went, and its GL context with it (the activity in the background
// without keeping its context): the game goes on, drawing nothing, until the surface is back.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeSurfaceLost(JNIEnv*,
                                                                                          jclass) {
    if (g_view) g_view->renderer->loseContext();
}

// The host made a new surface of width × height pixels, with a new GL context current on its GL
// thread (its surface's creation after the first): everything the game draws with is made again
// in it, the same way as a browser's context given back. The host may learn of the loss only
// now, so this is a loss and a return in one.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeSurfaceRecreated(
    JNIEnv*, jclass, jint width, jint height) {
    if (!g_view) return;  // not started yet: nativeInit opens the view on this surface
    lv::Renderer& renderer = *g_view->renderer;
    renderer.loseContext();
    if (auto* gl = dynamic_cast<lv::GlRenderer*>(&renderer)) {
        if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
            lv::log("phone: a new surface with no GL context current; nothing is drawn");
            return;
        }
        gl->setFrameSize(width, height);
    }
    lv::Director::getInstance()->setFrameSize(float(width), float(height));
    renderer.restoreContext();
}

// Touches in surface pixels, origin top left.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeTouchesBegin(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    lv::Director::getInstance()->injectTouchDown(id, at(x, y));
}

extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeTouchesMove(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    lv::Director::getInstance()->injectTouchMove(id, at(x, y));
}

extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeTouchesEnd(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    lv::Director::getInstance()->injectTouchUp(id, at(x, y));
}

extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeTouchesCancel(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    lv::Director::getInstance()->injectTouchCancel(id, at(x, y));
}

// Android key codes; only the back key means something to the game.
extern "C" JNIEXPORT void JNICALL Java_com_quillon_lumivale_AppActivity_nativeKeyEvent(
    JNIEnv*, jclass, jint keyCode, jboolean pressed) {
    if (keyCode == kAndroidKeyBack) {
        lv::Director::getInstance()->injectKey(lv::kKeyBack, pressed == JNI_TRUE);
    }
}

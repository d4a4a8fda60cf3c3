// The session in a window: the SDL event pump (mouse, fingers, keys, focus), the loop that
// steps the frames the real clock owes, a script's frames at real speed, and the window itself
// (its first place, the frame fitted and shown letterboxed, fullscreen). In a window the frame
// is shown letterboxed at the window's own pixel size, and mouse positions are mapped back onto
// it through the same rectangle. Relies on SDL2 and the gl renderer.
#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/touch.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/image_decode.h"
#include "platform/frame_presenter.h"
#include "platform/frame_stats.h"
#include "platform/game_session.h"
#include "platform/host_view_drawer.h"
#include "platform/script_writer.h"
#include "platform/stand_in_host.h"

using namespace lv;

namespace {

constexpr const char* kIconFile = "lumivale_icon.png";

}  // namespace

void GameSession::dressWindow() {
    SDL_Window* window = context_->window();
    SDL_SetWindowMinimumSize(window, kMinWindowW, kMinWindowH);
    // Placed by hand: the window manager would centre it on the whole display, title bar and
    // all, which puts the bar under a top panel or off the screen when the window is tall.
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    // Read and checked as every other picture of the asset folder is, bounded, before decoding.
    std::string why;
    const std::optional<std::string> bytes = readImageFile(kIconFile, &why);
    if (SDL_Surface* icon = bytes ? decodeImageSurface(*bytes, &why) : nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        log("window: no icon (%s)", why.empty() ? "missing" : why.c_str());
    }
    presenter_ = std::make_unique<FramePresenter>();
    drawer_->beforeFrame = [this] { fitFrame(); };
    drawer_->present = [this] { present(); };
    if (options_.fullscreen) setFullscreen(true);
    fitFrame();
}

PixelRect GameSession::picture() const {
    if (!context_ || options_.headless) {
        return {0, 0, options_.frameWidth(), options_.frameHeight};
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    return letterbox(w, h, options_.frameWidth(), options_.frameHeight);
}

void GameSession::fitFrame() {
    // The picture in drawable pixels (more than window coordinates on a dense display), so the
    // frame is drawn at the size it is shown and nothing is scaled twice.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(context_->window(), &w, &h);
    const PixelRect shown = letterbox(w, h, options_.frameWidth(), options_.frameHeight);
    auto& gl = static_cast<GlRenderer&>(context_->renderer());
    if (shown.w > 0 && shown.h > 0 && (shown.w != gl.frameWidth() || shown.h != gl.frameHeight())) {
        gl.setFrameSize(shown.w, shown.h);
    }
}

void GameSession::present() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(context_->window(), &w, &h);
    presenter_->present(static_cast<GlRenderer&>(context_->renderer()), context_->window(),
                        letterbox(w, h, options_.frameWidth(), options_.frameHeight));
    if (frameStats_) frameStats_->frameShown(Director::getInstance()->getTime());
}

void GameSession::loseContext() {
    if (!context_ || context_->renderer().contextLost()) return;
    context_->renderer().loseContext();
    if (presenter_) presenter_->loseContext();
    std::cerr << "lumivale: the graphics context is lost; the game goes on without drawing\n";
}

void GameSession::restoreContext() {
    if (!context_ || !context_->renderer().contextLost()) return;
    context_->renderer().restoreContext();
    if (presenter_) presenter_->restoreContext();
    std::cerr << "lumivale: the graphics context is back\n";
    // A running game draws its next frame anyway.
    if (!Director::getInstance()->isAnimating()) Director::getInstance()->drawScene();
}

void GameSession::setWindowSize(int w, int h) {
    if (!context_ || options_.headless || w <= 0 || h <= 0) return;
    SDL_SetWindowSize(context_->window(), w, h);
    if (!Director::getInstance()->isAnimating()) present();
}

bool GameSession::fullscreen() const {
    return context_ && (SDL_GetWindowFlags(context_->window()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameSession::setFullscreen(bool on) {
    if (!context_ || options_.headless || on == fullscreen()) return;
    SDL_Window* window = context_->window();
    if (on) {
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    }
    // The desktop's own resolution: no mode change, so leaving is instant and the display
    // keeps its other windows where they were.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot %s fullscreen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    if (!on) {
        // Some window managers hand back the fullscreen size; the player's window is restored.
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    }
}

std::optional<Vec2> GameSession::toFrame(int x, int y, bool clamp) const {
    const auto p =
        windowToFrame(picture(), options_.frameWidth(), options_.frameHeight, x, y, clamp);
    if (!p) return std::nullopt;
    return Vec2(p->x, p->y);
}

void GameSession::touch(ScriptCommand::Op op, const Vec2& at, int finger) {
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    const char* kind = "down";
    switch (op) {
        case Op::Down:
            d->injectTouchDown(finger, at);
            break;
        case Op::Move:
            d->injectTouchMove(finger, at);
            kind = "move";
            break;
        case Op::Up:
            d->injectTouchUp(finger, at);
            kind = "up";
            break;
        default:
            d->injectTouchCancel(finger, at);
            kind = "cancel";
            break;
    }
    if (recorder_) {
        const Vec2 design = d->convertViewToDesign(at);
        recorder_->touch(kind, design.x, design.y, finger);
    }
}

void GameSession::fingerEvent(const SDL_TouchFingerEvent& f) {
    using Op = ScriptCommand::Op;
    // SDL gives finger positions as fractions of the window.
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    const int x = int(f.x * float(w)), y = int(f.y * float(h));
    const auto held = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
        const auto at = toFrame(x, y, false);
        if (!at || held != fingers_.end()) return;  // on a bar: no touch, as for the mouse
        // The lowest number free; 0 stays the mouse's.
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const auto& other) { return other.second.id == id; })) {
            ++id;
        }
        fingers_[f.fingerId] = {id, *at};
        touch(Op::Down, *at, id);
    } else if (held != fingers_.end()) {
        const Finger finger{held->second.id, *toFrame(x, y, true)};
        if (f.type == SDL_FINGERUP) {
            fingers_.erase(held);
        } else {
            held->second = finger;
        }
        touch(f.type == SDL_FINGERUP ? Op::Up : Op::Move, finger.at, finger.id);
    }
}

void GameSession::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    Director* d = Director::getInstance();
    if (background) {
        d->injectBackground();
    } else {
        d->injectForeground();
    }
    record(background ? "background" : "foreground");
}

void GameSession::pumpEvents() {
    if (!context_ || options_.headless) return;
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press on a bar is no touch: the bars are not part of the phone's screen.
                if (e.button.button == SDL_BUTTON_LEFT && !pointerDown_) {
                    if (const auto at = toFrame(e.button.x, e.button.y, false)) {
                        pointerDown_ = true;
                        touch(Op::Down, *at);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (pointerDown_) touch(Op::Move, *toFrame(e.motion.x, e.motion.y, true));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
                    pointerDown_ = false;
                    touch(Op::Up, *toFrame(e.button.x, e.button.y, true));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Touch screens come as the mouse unless SDL is told not to (the browser build
                // does, so that every finger is one of the game's).
                if (!SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE))
                    fingerEvent(e.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT)))) {
                    setFullscreen(!fullscreen());
                } else if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) &&
                           !e.key.repeat) {
                    d->injectKey(kKeyBack, e.type == SDL_KEYDOWN);
                    // The game acts on the release, and a script's `back` is a press and a
                    // release in one frame: the release is the moment that counts.
                    if (e.type == SDL_KEYUP) record("back");
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // A paused game draws no frames: its last one is shown again, fitted to
                        // the window's new shape, instead of what the window had before.
                        if (!d->isAnimating()) present();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (pointerDown_) {  // a press cut off by leaving is a lifted finger
                            pointerDown_ = false;
                            int x = 0, y = 0;
                            SDL_GetMouseState(&x, &y);
                            touch(Op::Cancel, *toFrame(x, y, true));
                        }
                        for (const auto& [sdl, held] : fingers_)
                            touch(Op::Cancel, held.at, held.id);
                        fingers_.clear();
                        setBackground(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        setBackground(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void GameSession::scriptFrame() {
    if (!options_.realSpeed || !context_ || options_.headless) {
        frame();
        return;
    }
    Director* d = Director::getInstance();
    const double perSecond = double(SDL_GetPerformanceFrequency());
    auto now = [&] { return double(SDL_GetPerformanceCounter()) / perSecond; };
    while (!quit_ && !d->isAnimating()) {
        pumpEvents();
        step();  // hands over background / foreground only
        SDL_WaitEventTimeout(nullptr, 50);
        nextFrameAt_ = -1;
    }
    // A stall (a dragged window, the background) is not made up for by racing afterwards.
    if (nextFrameAt_ < 0 || now() - nextFrameAt_ > 0.25) nextFrameAt_ = now();
    while (now() < nextFrameAt_) SDL_Delay(1);
    nextFrameAt_ += kFrame;
    frame();
}

int GameSession::runWindow() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double perSecond = double(SDL_GetPerformanceFrequency());
    owed_ = kFrame;  // the first frame is drawn at once
    while (!quit_) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / perSecond;
        last = now;
        switch (tick(elapsed)) {
            case Tick::Paused:
                SDL_WaitEventTimeout(nullptr, 50);
                break;
            case Tick::Early:
                SDL_Delay(1);
                break;
            case Tick::Stepped:
                break;
        }
    }
    return 0;
}

GameSession::Tick GameSession::tick(double elapsed) {
    Director* d = Director::getInstance();
    pumpEvents();
    if (quit_) return Tick::Stepped;
    // A stall (a dragged window, a debugger) is not played back as minutes of game time.
    owed_ = std::min(owed_ + elapsed, 0.25);
    if (!d->isAnimating()) {
        step();  // hands over background / foreground only
        owed_ = 0;
        return Tick::Paused;
    }
    const int steps = int(owed_ / kFrame + 1e-6);
    if (steps == 0) return Tick::Early;
    for (int i = 0; i < steps && !quit_; ++i) {
        drawer_->skip = i + 1 < steps;
        step();
        owed_ -= kFrame;
        if (standIn_ && standIn_->quitChosen()) quit_ = true;
    }
    drawer_->skip = false;
    if (traceFile_) std::fflush(traceFile_);
    return Tick::Stepped;
}

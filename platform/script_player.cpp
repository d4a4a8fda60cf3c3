// The headless script player: a checked script's commands played on virtual time, a piece at a
// time when the caller must get control back between frames (a browser), with --draw-shots-only
// drawing only the frames that a screenshot shows.
#include <iostream>
#include <limits>

#include "engine/core/director.h"
#include "engine/core/dump.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
#include "engine/random/random.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/renderer.h"
#include "platform/game_session.h"
#include "platform/host_view_drawer.h"
#include "platform/process_services.h"
#include "platform/script_writer.h"

using namespace lv;

int GameSession::play(const Script& script) {
    ScriptRun run(script);
    while (playSome(run, std::numeric_limits<long>::max())) {
    }
    return run.status;
}

bool GameSession::playSome(ScriptRun& run, long budget) {
    using Op = ScriptCommand::Op;
    Director* d = Director::getInstance();
    int& status = run.status;
    const std::vector<ScriptCommand>& commands = run.script.commands;
    // --draw-shots-only: a frame is drawn only when the next command that shows anything is a
    // screenshot or a dump. Drawing changes nothing else a run does (the window skips frames it
    // falls behind on the same way), so the trace stays that of a run that draws every frame.
    // With --no-draw as well, only those frames are walked by the null renderer: the drawing
    // code still meets the state every dump shows, without a walk of every frame in between.
    auto drawFrameIf = [&](size_t at, bool lastFrame) {
        if (!options_.drawShotsOnly || !drawer_) return;
        bool shot = false;
        for (size_t k = at + 1; lastFrame && k < commands.size(); ++k) {
            const ScriptCommand& next = commands[k];
            if (next.op == Op::Screenshot || next.op == Op::Dump) shot = true;
            if (shot || next.op == Op::Tap ||
                ((next.op == Op::Wait || next.op == Op::Frames) && next.frames > 0))
                break;
        }
        drawer_->skip = !shot;
    };
    while (budget > 0) {
        if (stopSignalCaught()) quit_ = true;
        if (quit_) return false;
        // A wait is played a frame at a time, so that it can be spread over several calls.
        if (run.framesLeft > 0) {
            // The wait being played is the command before the next one.
            for (; run.framesLeft > 0 && budget > 0 && !quit_; --run.framesLeft, --budget) {
                drawFrameIf(run.next - 1, run.framesLeft == 1);
                scriptFrame();
            }
            continue;
        }
        if (run.next >= commands.size()) {
            if (drawer_) drawer_->skip = false;
            return false;
        }
        const ScriptCommand& c = run.script.commands[run.next++];
        switch (c.op) {
            case Op::Wait:
            case Op::Frames:
                run.framesLeft = c.frames;
                break;
            case Op::Down:
                d->injectTouchDown(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("down", c.x, c.y, c.finger);
                break;
            case Op::Move:
                d->injectTouchMove(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("move", c.x, c.y, c.finger);
                break;
            case Op::Up:
                d->injectTouchUp(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("up", c.x, c.y, c.finger);
                break;
            case Op::Cancel:
                d->injectTouchCancel(c.finger, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("cancel", c.x, c.y, c.finger);
                break;
            case Op::Tap:
                d->injectTouchDown(0, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("down", c.x, c.y, 0);
                drawFrameIf(run.next - 1, true);
                scriptFrame();
                --budget;
                d->injectTouchUp(0, d->convertDesignToView({c.x, c.y}));
                if (recorder_) recorder_->touch("up", c.x, c.y, 0);
                break;
            case Op::Back:
                d->injectKey(kKeyBack, true);
                d->injectKey(kKeyBack, false);
                record("back");
                break;
            case Op::Background:
                d->injectBackground();
                record("background");
                break;
            case Op::Foreground:
                d->injectForeground();
                record("foreground");
                break;
            case Op::Dump:
                if (Scene* scene = d->getRunningScene()) dumpTree(*scene);
                record("dump");
                break;
            case Op::Prompt:
                // Recorded when the prompt comes, in the frame it answers.
                scriptAnswer_ = c.quit;
                break;
            case Op::Screenshot: {
                Renderer* r = context_ ? &context_->renderer() : nullRenderer_.get();
                if (options_.noDraw) {
                    sayError("line " + std::to_string(c.line) + ": screenshot " + c.file +
                             " refused: nothing is drawn with --no-draw");
                    status = 1;
                } else if (!r || !r->saveScreenshot(c.file)) {
                    sayError("line " + std::to_string(c.line) + ": screenshot " + c.file +
                             (context_ ? " failed (it could not be written)"
                                       : " failed (it needs the GL context)"));
                    status = 1;
                } else {
                    std::cerr << "lumivale: screenshot " << files::writablePath(c.file) << "\n";
                }
                record("screenshot " + c.file);
                break;
            }
            case Op::Seed:
                random::seed(c.seed);
                random::engine().discard(static_cast<unsigned long long>(c.draws));
                record("seed " + std::to_string(c.seed) + " " + std::to_string(c.draws));
                break;
            case Op::Quit:
                quit_ = true;
                record("quit");
                break;
        }
        if (traceFile_) std::fflush(traceFile_);
    }
    return true;
}

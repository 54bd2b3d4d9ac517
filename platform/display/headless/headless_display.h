// The headless display: a screen in memory, a virtual clock, a scripted user and PNG
// screenshots. Same options, settings and script give the same pixels every time.
//
// Virtual time stands still while the program works: the clock moves only inside
// WaitForInput, straight to the earliest of the deadline, the next scripted action and the
// next queued input. A screenshot or quit action waits until the program has taken every input
// event scripted before it (it runs at the program's next wait), so a screenshot shows what the
// program made of that input.
#pragma once

#include "platform/display/display.h"
#include "platform/display/terminate_signals.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One line of a script: "at MS ACTION ARGS".
struct ScriptAction {
    enum class Kind {
        Key,
        KeyDown,
        KeyUp,
        Type,
        Move,
        Click,
        DoubleClick,
        Deactivate,
        HotKey,
        Screenshot,
        Quit
    };
    Kind kind = Kind::Key;
    uint32_t at = 0; // virtual ms from the start of the run
    uint16_t vk = 0;
    char ch = 0;
    bool alt = false, shift = false, control = false;
    std::string text; // type: the text; screenshot: the file
    int button = 1;   // 1 left, 2 middle, 3 right
    int x = 0, y = 0;
    int line = 0;
};

// Parses a whole script for a screen of width x height (points must lie on it). False, with
// "FILE:LINE: reason" in *error, at the first bad line; times must not go back.
bool ParseScript(const std::string& text, const std::string& fileName, int width, int height,
                 std::vector<ScriptAction>* actions, std::string* error);

// The largest script file read; a script is a few hundred lines.
constexpr size_t kMaxScriptBytes = size_t{4} << 20;

// Reads the script file at `path` into *text. False, with a one-line reason in *error, when it
// cannot be opened or read, is not a regular file (a folder, a device, a pipe) or is larger
// than kMaxScriptBytes. Never blocks on a pipe.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* error);

struct HeadlessOptions {
    int width = 640;
    int height = 480;
    std::string desktopPng; // empty: the built-in desktop picture
    std::vector<ScriptAction> script;
    uint32_t maxTime = 0; // virtual ms; 0: no limit
    // Terminate once every scripted action is done and its input taken (the launcher's runs).
    // Either way a wait that nothing could ever end (no deadline, no input, no script left)
    // gets Terminate rather than hanging.
    bool endWhenScriptDone = false;
    // SIGINT, SIGTERM and SIGHUP end the run as its end does (the launcher's runs): the
    // program is told to end, cleans up, and the exit code is the host's.
    bool endOnSignals = false;
    // The display's fault points ("CreateHostWindow").
    FaultCheck faults;
};

class HeadlessDisplay : public Display {
  public:
    // Null, with a reason in *error, when the desktop picture cannot be read.
    static std::unique_ptr<HeadlessDisplay> Create(const HeadlessOptions& options,
                                                   std::string* error);

    int ScreenWidth() override;
    int ScreenHeight() override;
    using Display::CaptureDesktop;
    void CaptureDesktop(FrameBuffer& into, const DamageRect& area) override;
    // The host windows are the window system's record alone: a screenshot shows the screen,
    // which the window system composes, so nothing of a window is kept here.
    bool CreateHostWindow(uint16_t id) override;
    void MoveHostWindow(uint16_t id, const DamageRect& was) override;
    void ShowHostWindow(uint16_t id) override;
    void RaiseHostWindow(uint16_t id) override;
    void DestroyHostWindow(uint16_t id) override;
    void Present(const FrameBuffer& screen, const Damage& damage) override;
    uint32_t Now() override;
    bool WaitForInput(Deadline deadline, InputEvent* event) override;
    bool PollInput(InputEvent* event) override;
    void GetPointer(int* x, int* y) override;
    void WarpPointer(int x, int y) override;
    void SetPointerVisible(bool visible) override;
    bool GrabInput(uint16_t id) override;

    // For tests: input that arrives at virtual time `at` (kept in order of time).
    void QueueInput(uint32_t at, const InputEvent& event);

    // What the host shows: the screen as last presented (width * height, 0x00RRGGBB).
    const std::vector<uint32_t>& Shown() const { return shown_; }
    uint32_t ShownPixel(int x, int y) const {
        return shown_[(size_t)y * (size_t)options_.width + (size_t)x];
    }
    bool PointerVisible() const { return pointerVisible_; }
    bool InputGrabbed() const { return grabbedFor_ != 0; }
    uint16_t GrabbedFor() const { return grabbedFor_; } // 0: nothing grabbed
    // Every GrabInput call's window, in order (0: let go).
    const std::vector<uint16_t>& GrabCalls() const { return grabCalls_; }
    // Host windows in stacking order, bottom first, as the window system's record has them.
    const std::vector<HostWindowDesc>& HostWindows() const { return Record().BottomFirst(); }
    // Screenshots that could not be written, one line each; the run goes on without them.
    const std::vector<std::string>& Errors() const { return errors_; }
    // True once the run was ended by the script (its quit or its end) or by the time limit.
    bool ForcedEnd() const { return forcedEnd_; }
    int PresentCount() const { return presents_; }

    // Writes the screen as last presented as a PNG. False, with the reason, on failure.
    bool WriteScreenshot(const std::string& file, std::string* error) const;

  private:
    HeadlessDisplay() = default;
    struct Timed {
        uint32_t at;
        InputEvent event;
    };
    void Push(const InputEvent& event);
    void PushKey(InputKind kind, uint16_t vk, char ch, bool alt, bool shift, bool control);
    void PushPointerTo(int x, int y);
    void Expand(const ScriptAction& action);
    bool ScriptDone() const { return nextAction_ >= options_.script.size(); }
    bool TakeReadyInput(InputEvent* event);
    void EndRun(InputEvent* event);
    void TakeSignals();
    bool ShouldFail(std::string_view point) const {
        return options_.faults && options_.faults(point);
    }

    HeadlessOptions options_;
    std::vector<uint32_t> desktop_;
    std::vector<uint32_t> shown_;
    std::vector<std::string> errors_;
    size_t nextAction_ = 0;
    std::deque<Timed> input_;
    uint32_t now_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    int scriptPointerX_ = 0, scriptPointerY_ = 0; // where scripted input left the pointer
    bool pointerVisible_ = true;
    uint16_t grabbedFor_ = 0;
    std::vector<uint16_t> grabCalls_;
    bool quitRequested_ = false;
    bool ended_ = false;
    bool forcedEnd_ = false;
    int presents_ = 0;
    std::unique_ptr<TerminateSignals> signals_;
};

} // namespace platform

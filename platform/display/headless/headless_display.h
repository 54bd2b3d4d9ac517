// The headless display: a screen in memory, a virtual clock, a scripted user and PNG
// screenshots. Same options, settings and script give the same pixels every time.
#pragma once

#include "platform/display/display.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One line of a script: "at MS ACTION ARGS".
struct ScriptAction {
    enum class Kind { Key, KeyDown, KeyUp, Type, Move, Click, DoubleClick, Deactivate, Screenshot, Quit };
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

// Parses a whole script. False, with "FILE:LINE: reason" in *error, at the first bad line.
bool ParseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptAction>* actions, std::string* error);

struct HeadlessOptions {
    int width = 640;
    int height = 480;
    std::string desktopPng; // empty: the built-in desktop picture
    std::vector<ScriptAction> script;
    uint32_t maxTime = 0; // virtual ms; 0: no limit
};

class HeadlessDisplay : public Display {
  public:
    // Null, with a reason in *error, when the desktop picture cannot be read.
    static std::unique_ptr<HeadlessDisplay> Create(const HeadlessOptions& options,
                                                   std::string* error);

    int ScreenWidth() override;
    int ScreenHeight() override;
    void CaptureDesktop(FrameBuffer& into) override;
    void CreateHostWindow(const HostWindowDesc& desc) override;
    void MoveHostWindow(uint16_t id, int x, int y, int width, int height) override;
    void ShowHostWindow(uint16_t id, bool visible) override;
    void RaiseHostWindow(uint16_t id) override;
    void DestroyHostWindow(uint16_t id) override;
    void Present(const FrameBuffer& screen, const Damage& damage) override;
    uint32_t Now() override;
    bool WaitForInput(uint32_t deadline, InputEvent* event) override;
    bool PollInput(InputEvent* event) override;
    void GetPointer(int* x, int* y) override;
    void WarpPointer(int x, int y) override;
    void SetPointerVisible(bool visible) override;
    void GrabInput(bool grab) override;

    // For tests: input that arrives at virtual time `at` (queued in order of time).
    void QueueInput(uint32_t at, const InputEvent& event);

    // What the host shows: the last presented screen.
    const std::vector<uint32_t>& Shown() const { return shown_; }
    bool PointerVisible() const { return pointerVisible_; }
    bool InputGrabbed() const { return grabbed_; }
    const std::vector<HostWindowDesc>& HostWindows() const { return hosts_; }
    // Screenshot errors (a file that cannot be written), in order; the run goes on.
    const std::vector<std::string>& Errors() const { return errors_; }
    // True when the run was ended by the script's quit, its end or --max-time.
    bool ForcedEnd() const { return forcedEnd_; }

    // Writes the last presented screen as a PNG. False, with the reason, on failure.
    bool WriteScreenshot(const std::string& file, std::string* error) const;

  private:
    HeadlessDisplay() = default;
    struct Timed {
        uint32_t at;
        InputEvent event;
    };
    void RunDueActions();
    void Expand(const ScriptAction& action);

    HeadlessOptions options_;
    std::vector<uint32_t> desktop_;
    std::vector<uint32_t> shown_;
    std::vector<HostWindowDesc> hosts_;
    std::vector<std::string> errors_;
    size_t nextAction_ = 0;
    std::deque<Timed> input_;
    uint32_t now_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    bool pointerVisible_ = true;
    bool grabbed_ = false;
    bool forcedEnd_ = false;
    bool terminateSent_ = false;
};

} // namespace platform

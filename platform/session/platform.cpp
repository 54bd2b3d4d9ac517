// Making and ending a platform; which one is current.
#include "platform/session/platform.h"

#include "platform/gdi/screen.h"
#include "platform/help/help_viewer.h"
#include "platform/kernel/kernel_state.h"
#include "platform/tovrik2/support_state.h"
#include "platform/user/user_state.h"

namespace platform {

Platform::Platform()
    : older_(newest_), kernel_(std::make_unique<KernelState>()),
      gdiObjects_(std::make_unique<GdiTable>()), screen_(std::make_unique<Screen>(*gdiObjects_)),
      user_(std::make_unique<user::State>()), helpViewer_(std::make_unique<help::Viewer>()),
      support_(std::make_unique<SupportState>()) {
    newest_ = this;
    MakeCurrent();
}

Platform::~Platform() {
    Platform** link = &newest_;
    while (*link != this)
        link = &(*link)->older_;
    *link = older_;
    Platform* next = current_ == this ? older_ : current_;
    // Current while its state goes, in case a piece of it calls back into the API.
    if (current_ != this)
        SetCurrent(this);
    support_.reset();
    helpViewer_.reset();
    user_.reset();
    screen_.reset(); // with the pixels still queued for it
    gdiObjects_.reset();
    kernel_.reset();
    SetCurrent(next);
}

void Platform::MakeCurrent() {
    if (current_ != this)
        SetCurrent(this);
}

void Platform::SetCurrent(Platform* platform) {
    current_ = platform;
    currentGdiObjects_ = platform ? platform->gdiObjects_.get() : nullptr;
    currentScreen_ = platform ? platform->screen_.get() : nullptr;
}

} // namespace platform

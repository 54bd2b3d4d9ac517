// Making and ending a platform; which one is current.
#include "platform/session/platform.h"

#include "platform/kernel/kernel_state.h"

namespace platform {

Platform::Platform() : older_(newest_), kernel_(std::make_unique<KernelState>()) {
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
    current_ = this;
    kernel_.reset();
    current_ = next;
}

void Platform::MakeCurrent() {
    current_ = this;
}

} // namespace platform

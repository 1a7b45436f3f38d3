#pragma once
// The hourglass while a piece of work runs. The pointer comes back when the
// object goes out of scope, also when an exception passes; nested objects
// keep the hourglass until the outermost one ends.
//
//     forms::WaitCursor wait;
//     LoadPageGrid(...);
namespace forms {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Ends the hourglass of this object before its scope ends (once).
    void Restore();
    // How many hourglass objects are active.
    static int Depth();

private:
    bool m_active = true;
};

} // namespace forms

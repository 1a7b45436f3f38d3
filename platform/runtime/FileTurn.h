#pragma once
// A turn at some work that processes take one after another, held as an
// operating-system lock on a small file beside the work. The system frees
// the lock when its process ends in any way (a kill included), so a turn is
// never left taken by a process that is gone; the file goes when the turn is
// given back.
//
//   rt::FileTurn turn(path + ".lock");
//   if (!turn.Take()) … // turn.Reason() says why
//
// Take waits for the turn; TryTake takes it only when it is free now. Both
// fail with a reason when the file cannot be made (no folder, no right).
// The turn is given back by Give or when the object goes.
#include <QString>

namespace rt {

class FileTurn {
public:
    explicit FileTurn(QString path);
    ~FileTurn();
    FileTurn(const FileTurn&) = delete;
    FileTurn& operator=(const FileTurn&) = delete;

    bool Take();
    bool TryTake();
    void Give();
    bool Held() const { return m_fd >= 0; }
    QString Reason() const { return m_reason; }
    QString Path() const { return m_path; }

private:
    bool take(bool wait);
    QString m_path;
    QString m_reason;
    int m_fd = -1;
};

} // namespace rt

#pragma once
// One action of a generated control's click, run step by step under the
// click's error policy: a combo box without a chosen entry (error 381) and a
// column missing from a record (3265) skip only their step; any other error
// ends the action with an error-log line ("mdlControl", "CtrlItems_Click",
// the field key) and the steps after it do nothing. What the action wrote
// before the error stays written.
#include "core/ErrorLog.h"
#include "platform/runtime/Error.h"
#include <QString>

// The two errors a step of a generated control's handler passes over: an
// invalid list index (a combo box without a chosen entry) and a column
// missing from a record.
inline bool SkipsOneStep(const rt::Error& e)
{
    return e.number() == rt::errBadIndex || e.number() == rt::errItemNotFound;
}

class ClickAction {
public:
    explicit ClickAction(const QString& key) : m_key(key) {}

    // Runs one step; false once the action has ended (now or before).
    template <typename F>
    bool step(F&& work)
    {
        if (m_ended)
            return false;
        try {
            work();
        } catch (const rt::Error& e) {
            if (SkipsOneStep(e))
                return true;
            end(e);
        } catch (const std::exception& e) {
            end(e);
        }
        return !m_ended;
    }
    // Ends the action without a log line (a look-up that found nothing).
    void stop() { m_ended = true; }
    bool ended() const { return m_ended; }

private:
    template <typename E>
    void end(const E& e)
    {
        m_ended = true;
        rt::Err().Set(e);
        WriteErrorLog("mdlControl", QStringLiteral("CtrlItems_Click"), m_key);
    }
    QString m_key;
    bool m_ended = false;
};

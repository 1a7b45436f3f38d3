#include "core/Session.h"
#include "platform/db/Connection.h"
#include <QFileInfo>

QString UserPermCache::Key(long userID, long objID)
{
    return QString::number(userID) + QLatin1Char('K') + QString::number(objID);
}

const clsUserPerm* UserPermCache::Find(long userID, long objID) const
{
    auto it = m_items.constFind(Key(userID, objID));
    return it == m_items.constEnd() ? nullptr : &it.value();
}

Session::Session() = default;
Session::~Session() = default;

QString Session::DisplayName() const
{
    if (!m_setName.isEmpty())
        return m_setName;
    if (!m_db)
        return {};
    return m_db->Kind() == db::KindServer ? m_db->DBName() : QFileInfo(m_db->Source()).completeBaseName();
}

void Session::SetSetName(const QString& name)
{
    if (name == m_setName)
        return;
    m_setName = name;
    emit SetNameChanged();
}

void Session::LogIn(const LoginIdentity& who)
{
    m_user = who;
    m_user.LoggedIn = true;
    emit UserChanged();
}

void Session::LogOut()
{
    m_user.LoggedIn = false;
    emit UserChanged();
}

void Session::AnnounceOpened()
{
    emit SetOpened();
}

void Session::CloseSet()
{
    if (!m_db)
        return;
    m_db->Close();
    m_db.reset();
    emit SetClosed();
}

void Session::Reset()
{
    if (m_db)
        m_db->Close();
    m_db.reset();
    m_user = LoginIdentity();
    m_perms.Clear();
    m_version = DataVersionValues();
    m_setName.clear();
}

Session& CurrentSession()
{
    static Session s;
    return s;
}

db::Connection* gDbAdo() { return CurrentSession().Db(); }
std::unique_ptr<db::Connection>& gDbAdoRef() { return CurrentSession().DbRef(); }
void CloseDbAdo() { CurrentSession().CloseSet(); }
LoginIdentity& LoginUser() { return CurrentSession().User(); }
UserPermCache& UserPerms() { return CurrentSession().Perms(); }
DataVersionValues& DataVersion() { return CurrentSession().Version(); }

#include "core/LinkNotice.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace {

bool announced = false;
bool installed = false;

void showLost()
{
    ui::MsgBox(LinkLostText(), ui::vbExclamation);
}

void onLink(db::LinkEvent event, const QString& server)
{
    // A connection of long work on a worker thread meets the loss there: the
    // notice belongs to the windows' thread, and so does its told-once mark.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [event, server] { onLink(event, server); }, Qt::QueuedConnection);
        return;
    }
    if (event == db::LinkEvent::Lost) {
        AnnounceLinkLost();
        return;
    }
    if (!announced)
        return;
    announced = false;
    ui::MainShell().SetStatusText(LinkBackStatus());
}

} // namespace

QString LinkLostText()
{
    return QStringLiteral("与数据库服务器的连接已断开，刚才的操作没有完成。") + QStringLiteral("\r\r") +
           QStringLiteral("请检查网络和数据库服务器是否正常。服务器恢复后程序会自动重新连接，届时请重新执行刚才的操作；"
                          "断开时尚未完成的事务已经撤销，不会自动重做。");
}

QString LinkLostStatus() { return QStringLiteral("与数据库服务器的连接已断开"); }
QString LinkBackStatus() { return QStringLiteral("已重新连接数据库服务器"); }

void InstallLinkNotice()
{
    if (installed)
        return;
    installed = true;
    db::SetLinkWatcher(&onLink);
}

void UninstallLinkNotice()
{
    if (!installed)
        return;
    installed = false;
    announced = false;
    db::SetLinkWatcher({});
}

void AnnounceLinkLost()
{
    if (announced)
        return;
    announced = true;
    ui::MainShell().SetStatusText(LinkLostStatus());
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &showLost);
    else
        showLost();
}

bool LinkLossAnnounced() { return announced; }

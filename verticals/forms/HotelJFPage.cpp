/*
 * Builds a form page of nine labelled text boxes, fills them from the billing settings and writes
 * them back after checking them. One index ties it together: entry i of kItems supplies the
 * caption and kind of box i, which holds element i of gstrHotelJF. Build has to run before Load
 * and Save, since both work through the boxes it puts in txtJF.
 */
#include "verticals/forms/HotelJFPage.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "verticals/HotelBilling.h"
#include <QTime>

namespace {

// Settings beyond these nine get no box; Save carries them over unchanged.
constexpr int kShown = 9;
// The caption of each element and whether it is a clock time.
const struct {
    const char* caption;
    bool clock;
} kItems[kShown] = {
    {"入住时间早于此时刻加收一天", true},
    {"退房时间晚于此时刻加收半天", true},
    {"退房时间晚于此时刻加收一天", true},
    {"以上时刻的宽限分钟数", false},
    {"钟点房最少计费小时数", false},
    {"钟点房超过此小时数按全天计", false},
    {"钟点房跨过此时刻按全天计", true},
    {"钟点计费的宽限分钟数", false},
    {"退房后房间清洁分钟数", false},
};

// The H forms admit a single-digit hour, so "6:00" passes, while "25:00" fits no format.
bool isClock(const QString& t)
{
    for (const char* f : {"HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss"})
        if (QTime::fromString(t, QString::fromLatin1(f)).isValid())
            return true;
    return false;
}

} // namespace

QString HotelJFPage::Caption() const { return QStringLiteral("计时计费设置"); }

void HotelJFPage::Build(forms::Form& dialog, forms::Frame& page)
{
    auto* frame = dialog.Create<forms::Frame>(QStringLiteral("fraHotelJF"), &page);
    frame->SetCaption(QStringLiteral("酒店、娱乐计时计费（时刻按 时:分 填写，留空表示不用该规则）"));
    frame->Move(60, 60, 7200, 4200);
    // Rows are 400 apart: the last box starts at 320 + 8 * 400 = 3520 and ends at 3850, inside the
    // frame's height of 4200.
    for (int i = 0; i < kShown; ++i) {
        const int top = 320 + i * 400;
        auto* label = dialog.Create<forms::Label>(QStringLiteral("lblJF%1").arg(i), frame);
        label->SetCaption(QString::fromUtf8(kItems[i].caption));
        label->Move(180, top + 30, 3600, 300);
        auto* box = dialog.Create<forms::TextBox>(QStringLiteral("txtJF"), frame, i);
        box->Move(3900, top, 1200, 330);
        txtJF << box;
    }
}

Result HotelJFPage::Load()
{
    // Without an open account set the settings in memory are shown; a failed load returns before a
    // box is touched.
    if (db::Connection* c = gDbAdo())
        if (const Result r = LoadHotelJF(*c); !r)
            return r;
    const QStringList& texts = gstrHotelJF();
    for (int i = 0; i < txtJF.size(); ++i)
        txtJF[i]->SetText(i < texts.size() ? texts[i] : QString());
    return Result::Ok();
}

Result HotelJFPage::Save()
{
    QStringList texts = gstrHotelJF();
    // Padding makes texts[i] valid below when fewer settings were loaded.
    while (texts.size() < HotelJFCount)
        texts << QString();
    for (int i = 0; i < txtJF.size(); ++i) {
        const QString t = txtJF[i]->Text().trimmed();
        const QString name = QString::fromUtf8(kItems[i].caption);
        // Blank passes both checks. A bad entry returns before SaveHotelJF, so nothing is stored
        // in part.
        if (!t.isEmpty() && kItems[i].clock && !isClock(t))
            return Result::Fail(name + QStringLiteral("须按 时:分 填写（如 06:00）"));
        if (!t.isEmpty() && !kItems[i].clock && !rt::IsNumeric(t))
            return Result::Fail(name + QStringLiteral("须为数字"));
        texts[i] = t;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开帐套"));
    return SaveHotelJF(*c, texts);
}

void AddHotelJFPage()
{
    AddOptionPage(QStringLiteral("hoteljf"), [] { return std::make_unique<HotelJFPage>(); });
}

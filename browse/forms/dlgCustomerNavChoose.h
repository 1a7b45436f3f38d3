#pragma once
// The choice of the navigation lists of a browse form (导航设置): every
// classification list of the account set (Pub_TypeList, top level) with a
// tick box, the lists of the current choice ticked. OK gives the ticked
// lists' identifiers in list order, comma-separated; Cancel or closing the
// window keeps the choice.
#include "platform/forms/Form.h"
#include <QString>

namespace db { class Connection; }
namespace tree { class TreeModel; }

class dlgNavChoose : public forms::Form {
    Q_OBJECT
public:
    explicit dlgNavChoose(QWidget* parent = nullptr);
    ~dlgNavChoose() override;

    // The lists of the set, the identifiers of current ticked; false when
    // the lists cannot be read (logged).
    bool Init(db::Connection* c, const QString& current);
    // The ticked lists, "3,5,8".
    QString Chosen() const;

    // 1 after OK, 2 otherwise.
    int mRet = 2;
    tree::TreeModel* treeList = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
};

// Shows the choice modally over the owner; true with list replaced after OK.
bool ChooseNavIndex(forms::Form* owner, db::Connection* c, QString& list);

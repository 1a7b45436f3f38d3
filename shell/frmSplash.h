#pragma once
// The splash window shown while the program initialises.
#include <QWidget>

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
};

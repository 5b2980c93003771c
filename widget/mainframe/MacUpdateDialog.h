#pragma once

#include "kestwidget_export.h"

#include <QDialog>
#include <QPoint>

class CBaseTextEdit;
class QLabel;
class QPushButton;

// Announces a new client version for macOS and offers its download page. Nothing in the
// library opens it; it is exported for a host program.
class KESTWIDGET_EXPORT MacUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MacUpdateDialog(QWidget* parent = nullptr);
    ~MacUpdateDialog() override;

    // When set, closing the dialog ends the application.
    void setUpdateMode(bool updateMode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotMacUpdate();
    void slotMacClose();

private:
    struct Form
    {
        QPushButton* closeBtn = nullptr;
        QPushButton* miniBtn = nullptr;
        QLabel* logIcon = nullptr;
        QLabel* platForm = nullptr;
        QLabel* version = nullptr;
        CBaseTextEdit* updateContent = nullptr;
        QPushButton* updateOK = nullptr;
    };

    void BuildForm();

    bool m_pressed = false;
    QPoint m_pressOffset;
    Form ui;
    bool m_updateMode = false;
};

// Default-constructor entry for a host program.
extern "C" KESTWIDGET_EXPORT MacUpdateDialog* CreateMacUpdateDialog();

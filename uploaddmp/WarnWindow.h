#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

// The crash-dump uploader's only window: a small frameless apology with one button.
// Building it reads the dump's path from the input file in the working folder and
// posts the dump once; whatever goes wrong is logged, and the window stays the same.
class WarnWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WarnWindow(QWidget* parent = nullptr);
    ~WarnWindow() override;

    // Checks the dump (path and name given, ".dmp" in the name, readable) and posts it
    // to the configured dump-upload address; the reply arrives at slotReplyFinish.
    void UploadDmpFile(QString localPath, QString fileName);

public slots:
    // Closes every window and ends the event loop, an upload in progress or not.
    void slotSurebtn();
    // Logs a failed upload; success needs nothing.
    void slotReplyFinish(QNetworkReply* reply);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateChildren();
    void LayOut();
    void LoadStyleSheet();
    void UploadFromInfoFile();

    QWidget* m_titleWidget = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QLabel* m_warningLabel = nullptr;
    QWidget* m_statusWidget = nullptr;
    QPushButton* m_sureBtn = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QPoint m_lastMousePos;
};

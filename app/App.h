// The application object: a QApplication that carries the program's version
// data (2.0.9.20, final release, long version "Kelvane").
#pragma once

#include <QApplication>
#include <QString>

class App : public QApplication {
    Q_OBJECT
public:
    enum class Stage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

    App(int& argc, char** argv);

    int MajorVersion() const { return majorVersion_; }
    int MinorVersion() const { return minorVersion_; }
    int BugVersion() const { return bugVersion_; }
    int NonReleaseVersion() const { return nonReleaseVersion_; }
    Stage StageCode() const { return stage_; }
    QString LongVersion() const { return longVersion_; }
    QString ShortVersion() const { return shortVersion_; }
    QString PackageInfo() const { return packageInfo_; }
    // The legal notice is the long version text.
    QString LegalNotice() const { return longVersion_; }

    // Sets the version data; the application version becomes "2.0.9.20".
    void SetVersionData(int major, int minor, int bug, int nonRelease, Stage stage,
                        const QString& longVersion, const QString& shortVersion,
                        const QString& packageInfo);

private:
    int majorVersion_ = 0;
    int minorVersion_ = 0;
    int bugVersion_ = 0;
    int nonReleaseVersion_ = 0;
    Stage stage_ = Stage::Development;
    QString longVersion_;
    QString shortVersion_;
    QString packageInfo_;
};

// Creates the one App with the program's version data. `argc` must outlive it.
App* CreateAppObject(int& argc, char** argv);

// The current application object as an App; nullptr when it is not one.
App* AppObject();

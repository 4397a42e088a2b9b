// The window when its files fail it: a temporary directory it cannot write or
// that fills up, a link planted at a temporary path, a dropped file that is
// gone, or no longer a file, by the time it is read, and a save that cannot
// finish. Each ends in one message box naming the file and the cause, and
// nothing half-written is shown, opened or left in place of a good file.
#include "EditorText.h"
#include "WindowFixture.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Permissions do not stop root, so for root a directory that cannot be
// written is a read-only mount and a full disk a tiny one. Mounting needs a
// mount namespace of this process's own; it is entered here, before main and
// so before any thread starts, for every later thread to share it. Mounts
// stay private to it: nothing shows outside the test.
bool EnterPrivateMountNamespace() {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
const bool kCanMount = EnterPrivateMountNamespace();

// A tmpfs on an existing directory for the length of a test.
class TmpfsMount {
public:
    TmpfsMount(const QString& directory, unsigned long flags, const char* options)
        : directory_(QFile::encodeName(directory)) {
        mounted_ = ::mount("tmpfs", directory_.constData(), "tmpfs", flags, options) == 0;
        if (!mounted_) qWarning("cannot mount a tmpfs on %s: %s", directory_.constData(), std::strerror(errno));
    }
    ~TmpfsMount() {
        if (mounted_) ::umount2(directory_.constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() {
        return ::mount(nullptr, directory_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray directory_;
    bool mounted_ = false;
};

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// Drops files on the source editor the way a file manager does: the drag
// enters, then the files are dropped.
void DropFiles(const WindowComponents& ui, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QWidget* target = ui.redtSource->viewport();
    const QPointF position = QRectF(target->rect()).center();
    QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(enter.isAccepted() && drop.isAccepted());
}

// "1+" over and over: every token changes the colour, so the document is many
// times the size of the source.
QString ColourfulSource(int bytes) { return QStringLiteral("1+").repeated(bytes / 2); }

}  // namespace

class FaultTest : public QObject {
    Q_OBJECT

private slots:
    // A save that cannot finish says why, naming the file, and leaves the
    // file that was there as it was, with nothing beside it.
    void aFailedSaveLeavesTheOldFile_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << QStringLiteral("full") << Reason(ENOSPC);
        QTest::newRow("read-only file system") << QStringLiteral("read-only") << Reason(EROFS);
        QTest::newRow("a folder at the path") << QStringLiteral("folder") << Reason(EISDIR);
        QTest::newRow("a missing folder") << QStringLiteral("missing") << Reason(ENOENT);
        QTest::newRow("a FIFO at the path") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    }

    void aFailedSaveLeavesTheOldFile() {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        const bool mounted = where == QLatin1String("full") || where == QLatin1String("read-only");
        if (mounted && !kCanMount) QSKIP("a small or read-only file system needs root to mount");
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        const QString folder = fixture.ScratchPath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        std::optional<TmpfsMount> mount;
        if (mounted) {
            mount.emplace(folder, 0, "size=16k");
            QVERIFY(mount->Mounted());
        }
        QString path = folder + QStringLiteral("/result.html");
        if (where == QLatin1String("missing")) path = folder + QStringLiteral("/no-such-folder/result.html");
        if (where == QLatin1String("folder")) QVERIFY(QDir().mkdir(path));
        if (where == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (mounted) WriteBytes(path, "the old document");
        if (where == QLatin1String("read-only")) QVERIFY(mount->MakeReadOnly());
        const QStringList before = Entries(folder);
        fixture.Convert(ColourfulSource(6 * 1024));  // a document larger than the small disk
        fixture.Shell().saveAnswer = path;

        QTest::mouseClick(ui.btnSaveResult, Qt::LeftButton);

        QCOMPARE(fixture.Shell().messages.size(), 1);
        const QString shown = fixture.Shell().messages[0].text;
        QVERIFY2(shown.contains(path) && shown.contains(reason), qPrintable(shown));
        QCOMPARE(fixture.Shell().messages[0].caption, Ui("에러"));
        if (mounted) QCOMPARE(ReadBytes(path), QByteArray("the old document"));
        QCOMPARE(Entries(folder), before);
    }

    void tempDirectoryItCannotWrite_data() {
        QTest::addColumn<bool>("readOnlyMount");
        QTest::newRow("read-only file system") << true;
        QTest::newRow("no write permission") << false;
    }

    void tempDirectoryItCannotWrite() {
        QFETCH(bool, readOnlyMount);
        const QTemporaryDir scratch;
        const QString tempDir = scratch.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(tempDir));
        std::optional<TmpfsMount> mount;
        int error = EACCES;
        if (readOnlyMount) {
            if (!kCanMount) QSKIP("mounting needs root");
            mount.emplace(tempDir, MS_RDONLY, "size=64k");
            QVERIFY(mount->Mounted());
            error = EROFS;
        } else {
            if (::geteuid() == 0) QSKIP("permissions do not stop root");
            QVERIFY(QFile::setPermissions(tempDir, QFile::ReadOwner | QFile::ExeOwner));
        }

        WindowFixture fixture(tempDir);
        const WindowComponents& ui = fixture.Components();
        QCOMPARE(fixture.Shell().messages.size(), 1);
        const QString shown = fixture.Shell().messages[0].text;
        QVERIFY2(shown.contains(tempDir) && shown.contains(Reason(error)), qPrintable(shown));

        fixture.Convert(QStringLiteral("int a;"));
        QCOMPARE(fixture.Shell().messages.size(), 2);
        QVERIFY(fixture.Shell().messages[1].text.contains(Reason(error)));
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());
        QVERIFY(ui.CppWebBrowser1->url().isEmpty());
        QVERIFY(Entries(tempDir).isEmpty());
    }

    // The temporary files are made when the window is shown; the disk fills
    // later, while the source (first row) or the document (second row) is
    // written. The HTML view keeps the last good result, never a cut one,
    // and the browser button opens no cut file.
    void tempDirectoryFillsUp_data() {
        QTest::addColumn<int>("sourceBytes");
        QTest::addColumn<bool>("resultCut");
        QTest::newRow("source does not fit") << 64 * 1024 << false;
        QTest::newRow("document does not fit") << 6 * 1024 << true;
    }

    void tempDirectoryFillsUp() {
        QFETCH(int, sourceBytes);
        QFETCH(bool, resultCut);
        if (!kCanMount) QSKIP("a small file system to fill needs root to mount");
        const QTemporaryDir scratch;
        const QString tempDir = scratch.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(tempDir));
        const TmpfsMount mount(tempDir, 0, "size=16k");  // four pages
        QVERIFY(mount.Mounted());

        WindowFixture fixture(tempDir);
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        QVERIFY(fixture.Shell().messages.isEmpty());
        fixture.Convert(QStringLiteral("int a;"));
        const QString goodResult = EditorText(*ui.redtOutput);
        const QByteArray goodFile = ReadBytes(window.OutputTempPath());
        QVERIFY(goodResult.contains(QLatin1String("<FONT COLOR=#0000FF></B>int")));

        fixture.Convert(ColourfulSource(sourceBytes));

        QCOMPARE(fixture.Shell().messages.size(), 1);
        const QString shown = fixture.Shell().messages[0].text;
        const QString cutFile = resultCut ? window.OutputTempPath() : window.SourceTempPath();
        QVERIFY2(shown.contains(cutFile) && shown.contains(Reason(ENOSPC)), qPrintable(shown));
        QCOMPARE(EditorText(*ui.redtOutput), goodResult);
        QTest::mouseClick(ui.btnOpenWithExplorer, Qt::LeftButton);
        if (resultCut) {
            QVERIFY(fixture.Shell().openedUrls.isEmpty());
            QCOMPARE(fixture.Shell().messages.size(), 2);
        } else {  // the result file was not touched and still holds the good result
            QCOMPARE(fixture.Shell().openedUrls.size(), 1);
            QCOMPARE(ReadBytes(window.OutputTempPath()), goodFile);
        }
        QCOMPARE(Entries(tempDir).size(), 2);  // the two temporary files, nothing beside them
    }

    // A dangling link where a temporary file was: following it would create
    // a file wherever the link's owner chose.
    void danglingLinkAtATempPathIsNotFollowed_data() {
        QTest::addColumn<bool>("sourceFile");
        QTest::newRow("source file") << true;
        QTest::newRow("result file") << false;
    }

    void danglingLinkAtATempPathIsNotFollowed() {
        QFETCH(bool, sourceFile);
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        const QString path = sourceFile ? window.SourceTempPath() : window.OutputTempPath();
        const QString target = fixture.ScratchPath(QStringLiteral("created-through-the-link"));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));

        fixture.Convert(QStringLiteral("int a;"));

        QCOMPARE(fixture.Shell().messages.size(), 1);
        const QString shown = fixture.Shell().messages[0].text;
        QVERIFY2(shown.contains(path), qPrintable(shown));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());
    }

    // Three files dropped; the second is changed after the drop and before
    // the window reads it. The first stays loaded, the third is not read.
    void droppedFileGoneBeforeItIsRead_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("removed") << QStringLiteral("remove") << Reason(ENOENT);
        QTest::newRow("replaced by a folder") << QStringLiteral("folder") << Reason(EISDIR);
        QTest::newRow("replaced by a FIFO") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    }

    void droppedFileGoneBeforeItIsRead() {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        const QString first = fixture.ScratchPath(QStringLiteral("first.c"));
        const QString second = fixture.ScratchPath(QStringLiteral("second.c"));
        const QString third = fixture.ScratchPath(QStringLiteral("third.c"));
        WriteBytes(first, "int first;\n");
        WriteBytes(second, "int second;\n");
        WriteBytes(third, "int third;\n");
        ui.redtSource->setPlainText(QStringLiteral("typed by the user"));

        DropFiles(ui, {first, second, third});
        if (QTest::currentTestFailed()) return;
        QVERIFY(fixture.Shell().messages.isEmpty());  // nothing is read during the drop itself
        QVERIFY(QFile::remove(second));
        if (change == QLatin1String("folder")) QVERIFY(QDir().mkdir(second));
        if (change == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(second).constData(), 0600), 0);
        QTRY_COMPARE(fixture.Shell().messages.size(), 1);

        const QString shown = fixture.Shell().messages[0].text;
        QVERIFY2(shown.contains(second) && shown.contains(reason), qPrintable(shown));
        QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("int first;\n"));  // the third was not read
    }
};

QTEST_MAIN(FaultTest)
#include "FaultTest.moc"

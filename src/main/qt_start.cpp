/*
 * Turns the arguments into a command line before Qt exists, answers those that open no window, and
 * builds the QApplication for the rest. While that constructor runs, a temporary message handler
 * holds back platform plugin messages and ends the process on a fatal one; afterwards the held
 * messages are replayed. The handler is a plain function, so it shares its state with
 * makeApplication through two file-level pointers.
 */
#include "main/qt_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/file_name_codec.h"
#include "platform/qt/qt_text.h"

namespace zembrel::program {

using platform::qt::FileNameCodec;
using platform::qt::toQString;

namespace {

// QGuiApplication's, QApplication's and the X11 plugin's options (Qt's "QGuiApplication"
// documentation), which Qt takes out of argv itself.
constexpr std::u16string_view kQtWithValue[] = {
    u"-platform", u"-platformpluginpath", u"-platformtheme", u"-plugin", u"-qmljsdebugger",
    u"-qwindowgeometry", u"-qwindowicon", u"-qwindowtitle", u"-display", u"-geometry", u"-title",
    u"-name", u"-style", u"-stylesheet", u"-session",
};
constexpr std::u16string_view kQtFlags[] = {
    u"-reverse", u"-widgetcount", u"-nograb", u"-dograb", u"-sync",
};

void print(std::FILE* stream, std::u16string_view text)
{
    // UTF-8 whatever the locale, unlike the log lines in pass, which use the local encoding.
    const QByteArray bytes = toQString(text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The platform plugin's messages while QApplication is made, kept until it is known whether the
// start failed, and the handler they would have gone to.
struct PendingMessage {
    QtMsgType type;
    // A copy, because the context's pointer need not outlive the handler call.
    std::string category;
    QString text;
};
QtMessageHandler previousHandler = nullptr;

void pass(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    }
}
std::vector<PendingMessage>* pending = nullptr;

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The only fatal message while the application is made: no platform plugin started.
        std::fputs("zembrel: no display to open the window on (DISPLAY and WAYLAND_DISPLAY name none"
                   " that answers, or Qt's platform plugin could not start)\n", stderr);
        std::fflush(stderr);
        // Skips destructors and exit handlers, as the QApplication is only half built; stdio is
        // not sure to be flushed either, hence the fflush before.
        std::_Exit(EXIT_FAILURE);
    }
    // Compares seven characters, final dot included: "qt.qpa.xcb" is held back, a bare "qt.qpa" is
    // passed on at once.
    const bool plugin = context.category != nullptr && std::strncmp(context.category, "qt.qpa.", 7) == 0;
    if (plugin && pending != nullptr) {
        pending->push_back({type, context.category, text});
        return;
    }
    pass(type, context, text);
}

} // namespace

app::CommandLine readCommandLine(int argc, char* argv[])
{
    // A process starts in the "C" locale, so this comes before the codec is fetched.
    std::setlocale(LC_ALL, "");
    const auto& codec = FileNameCodec::current();
    std::vector<std::u16string> arguments;
    // Skips the program name and leaves argv as it is, so QApplication still finds its own options
    // there.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(codec.decode(argv[i]));
    return app::parseCommandLine(arguments, {kQtWithValue, kQtFlags});
}

int answerCommandLine(const app::CommandLine& commandLine, std::u16string_view version)
{
    switch (commandLine.action) {
    case app::CommandLine::Action::Help:
        print(stdout, app::helpText());
        break;
    case app::CommandLine::Action::Version:
        print(stdout, app::versionText(version));
        break;
    case app::CommandLine::Action::Usage:
        print(stderr, app::usageMessage(commandLine) + u"\n");
        break;
    case app::CommandLine::Action::Open:
        break;
    }
    return app::exitStatus(commandLine.action);
}

// QApplication keeps the reference to argc, so the caller's argc and argv must outlive the
// returned object.
std::unique_ptr<QApplication> makeApplication(int& argc, char* argv[])
{
    std::vector<PendingMessage> messages;
    pending = &messages;
    previousHandler = qInstallMessageHandler(onStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Restored before the replay, and pending cleared because it points to a local.
    qInstallMessageHandler(previousHandler);
    pending = nullptr;
    for (const auto& message : messages) {
        // Only the category was kept, so file, line and function are blank in replayed messages.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        pass(message.type, context, message.text);
    }
    return application;
}

} // namespace zembrel::program

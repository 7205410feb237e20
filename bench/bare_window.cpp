// The references for start-up and for a load, started from outside like the program itself: a
// plain window with the same seven standard widgets at the same places as Zembrel's, built with
// the same Qt. Alone it shows nothing. With --lists it is Qt's floor for a load: its file list
// shows the current folder's "*.txt" files, and selecting one (a click, the arrow keys, as in the
// real window) reads the whole file, decodes it (UTF-8 when it is valid UTF-8, CP932 through iconv
// otherwise), splits it at CR LF, LF and CR and shows the lines in the list view with uniform item
// sizes. It runs until it is ended.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringConverter>
#include <QStringListModel>
#include <QTreeWidget>
#include <QWidget>

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "layout_pixels.h"
#include "ui/form1.h"

namespace {

// Qt's device-independent pixels: the layout at 96 dpi, as the real window converts it.
QRect pixels(const zembrel::platform::TwipsRect& rect)
{
    const auto place = zembrel::test_data::pixelsAt(rect, 96);
    return {place.left, place.top, place.width, place.height};
}

QString fromCp932(const QByteArray& bytes)
{
    const iconv_t handle = iconv_open("UTF-16LE", "CP932");
    if (handle == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)))
        return {};
    QString text(bytes.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData()); // iconv's signature; it does not write there
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = static_cast<std::size_t>(text.size()) * 2;
    while (inLeft > 0 && iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        ++in; // a byte CP932 does not know: left out, as the reference needs no more
        --inLeft;
    }
    iconv_close(handle);
    text.truncate(text.size() - static_cast<qsizetype>(outLeft / 2));
    return text;
}

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = fromCp932(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, at - start));
        if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            ++at;
        start = at + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool lists = argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--lists");
    const auto& layout = zembrel::ui::form1Layout();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(zembrel::test_data::pixelsAt(layout.clientWidth, 96),
                  zembrel::test_data::pixelsAt(layout.clientHeight, 96));
    auto* files = new QListWidget(&window);
    auto* entries = new QListView(&window);
    // In the real window's order; the buttons carry its captions, so that both windows look up
    // the same fonts for them.
    const std::vector<QWidget*> widgets{new QComboBox(&window),      new QTreeWidget(&window), files, entries,
                                        new QPlainTextEdit(&window), new QPushButton(&window),
                                        new QPushButton(&window)};
    for (std::size_t i = 0; i < widgets.size() && i < layout.controls.size(); ++i) {
        const auto& control = layout.controls[i];
        widgets[i]->setGeometry(pixels(control.rect));
        if (auto* button = qobject_cast<QPushButton*>(widgets[i]))
            button->setText(QString::fromUtf16(control.caption.data(), static_cast<qsizetype>(control.caption.size())));
    }
    QStringListModel model;
    if (lists) {
        entries->setUniformItemSizes(true);
        entries->setModel(&model);
        files->addItems(QDir::current().entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name));
        QObject::connect(files, &QListWidget::itemSelectionChanged, &model, [files, &model] {
            if (const auto* item = files->currentItem())
                model.setStringList(linesOf(item->text()));
        });
    }
    window.show();
    return QApplication::exec();
}

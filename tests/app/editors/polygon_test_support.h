#pragma once
// A designer with a new project open for the polygon, road and texture
// tests: objects put in as if loaded, texture files made by the test
// packer, and the fields of a dialog by their names.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "../../core/texture/sample_texture.h"
#include "../../core/texture/texture_encoder.h"
#include "support/scripted_dialogs.h"
#include "../test_folder.h"
#include "editors/polygon_fields.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "project/project.h"
#include "texture/texture.h"

namespace brv::test {

struct PolygonBench {
    explicit PolygonBench(Language language = Language::English, const Settings* settings = nullptr)
    {
        if (settings != nullptr) {
            folder.writeSettings(*settings);
        }
        d = std::make_unique<Designer>(folder.path());
        EXPECT_TRUE(d->start());
        auto help = std::make_unique<RecordingHelp>();
        help_ = help.get();
        w().setHelp(std::move(help));
        w().SetLanguage(languageFlag(language));
        w().FileNew();
        QApplication::processEvents();
    }
    Form1& w() { return d->window; }
    Scenery& s() { return d->window.scenery(); }
    ScriptedPrompter& prompter() { return d->prompter; }
    RecordingHelp& help() { return *help_; }

    // Object n + 1 of the kind with its creation defaults, put in as if it
    // had been loaded (no history, not selected).
    int add(Kind k, int x = 0, int y = 0)
    {
        const int n = addObject(s(), k, x, y);
        w().document().resetHistory();
        return n;
    }
    Object& polygon(int n) { return s().object(Kind::Polygone, n); }
    Object& road(int n) { return s().object(Kind::Route, n); }
    std::string fileText() { return fileTextOf(s()); }
    std::vector<QString> messages() { return prompter().messages(); }

    TestFolder folder;
    std::unique_ptr<Designer> d;
    RecordingHelp* help_ = nullptr;
};

template <typename T = QWidget>
T* child(QWidget& parent, const char* name)
{
    T* w = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void type(QWidget& dialog, const char* field, const QString& text)
{
    if (auto* f = child<QLineEdit>(dialog, field)) {
        f->setText(text);
    }
}

inline QString fieldOf(QWidget& dialog, const char* field)
{
    auto* f = child<QLineEdit>(dialog, field);
    return f != nullptr ? f->text() : QString();
}

inline QString codeOf(QWidget& dialog, const char* box)
{
    auto* b = child<polyroad::ColourField>(dialog, box);
    return b != nullptr ? b->code() : QString();
}

inline void writeFile(const QString& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A raw texture of stripes, different for each seed.
inline std::string stripes(int seed)
{
    std::string raw(kRawTextureSize, '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<char>((i / 256 / 8 + static_cast<std::size_t>(seed)) % 2 == 0 ? 10 + seed : 200);
    }
    return raw;
}

}  // namespace brv::test

#pragma once
// The default locale for a scope (numbers typed by the user are read with
// it), put back when the scope ends.

#include <QLocale>

namespace brv::test {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale saved_;
};

}  // namespace brv::test

/****************************************************************************
** Meta object code from reading C++ file 'spin_button.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../../platform/ui/spin_button.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'spin_button.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// The offset table and the strings share one struct, so each name can be located by its distance
// from the start of the struct.
struct qt_meta_stringdata_tw__SpinButton_t {
    // Four pairs of offset and length, one for each string below.
    uint offsetsAndSizes[8];
    // Array sizes include the terminating null: 14 characters plus 1 here.
    char stringdata0[15];
    char stringdata1[7];
    char stringdata2[1];
    char stringdata3[9];
};
// Offsets count from the struct start, so the table size is added. With a 4-byte uint the table
// takes 32 bytes, which puts SpinUp at 32 + 15 = 47. Lengths leave out the null.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_tw__SpinButton_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_tw__SpinButton_t qt_meta_stringdata_tw__SpinButton = {
    {
        QT_MOC_LITERAL(0, 14),  // "tw::SpinButton"
        QT_MOC_LITERAL(15, 6),  // "SpinUp"
        QT_MOC_LITERAL(22, 0),  // ""
        QT_MOC_LITERAL(23, 8)   // "SpinDown"
    },
    "tw::SpinButton",
    "SpinUp",
    "",
    "SpinDown"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header fills entries 0 to 13, so methods start at 14. Two rows of six entries end at 26,
// where the parameter types begin. Names are indexes into the string table: 1 is SpinUp and 3 is
// SpinDown.
Q_CONSTINIT static const uint qt_meta_data_tw__SpinButton[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       2,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       2,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   26,    2, 0x06,    1 /* Public */,
       3,    0,   27,    2, 0x06,    2 /* Public */,

 // signals: parameters
    QMetaType::Void,
    QMetaType::Void,

       0        // eod
};

Q_CONSTINIT const QMetaObject tw::SpinButton::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_tw__SpinButton.offsetsAndSizes,
    qt_meta_data_tw__SpinButton,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_tw__SpinButton_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<SpinButton, std::true_type>,
        // method 'SpinUp'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'SpinDown'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void tw::SpinButton::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<SpinButton *>(_o);
        (void)_t;
        // Local ids follow the order of the method table; other ids are ignored.
        switch (_id) {
        case 0: _t->SpinUp(); break;
        case 1: _t->SpinDown(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (SpinButton::*)();
            // Finds the index of a signal from its member pointer. *result stays untouched if
            // neither signal matches.
            if (_t _q_method = &SpinButton::SpinUp; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (SpinButton::*)();
            if (_t _q_method = &SpinButton::SpinDown; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *tw::SpinButton::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *tw::SpinButton::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // The comparison uses the fully qualified name, tw::SpinButton; other names are passed up to
    // QWidget.
    if (!strcmp(_clname, qt_meta_stringdata_tw__SpinButton.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int tw::SpinButton::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base class takes its own ids first and returns the rest renumbered from 0. A negative
    // result means the call was already handled.
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        // Removes this class's two ids so that a subclass can continue: a remaining id of 3
        // becomes 1, while 1 runs SpinDown and returns -1.
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // Neither signal has arguments, so an empty QMetaType is the answer.
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}

// SIGNAL 0
void tw::SpinButton::SpinUp()
{
    // The index must match the method table and the switch above. There are no arguments or return
    // value to pass, hence nullptr.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}

// SIGNAL 1
void tw::SpinButton::SpinDown()
{
    QMetaObject::activate(this, &staticMetaObject, 1, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE

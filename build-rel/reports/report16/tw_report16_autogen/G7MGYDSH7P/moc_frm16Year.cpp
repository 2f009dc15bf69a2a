/****************************************************************************
** Meta object code from reading C++ file 'frm16Year.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../../reports/report16/yearselect/frm16Year.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'frm16Year.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Describes two classes to Qt's meta-object system, tw::PeriodSelectionForm and tw::frm16Year, the
// second derived from the first and the first from Form. Each has its own name table, descriptor
// array and staticMetaObject, and each static object links to that of its direct base. Casts by
// name and calls by id follow the same chain: frm16Year hands on to PeriodSelectionForm, which
// hands on to Form. Neither class adds signals, slots or properties.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_tw__PeriodSelectionForm_t {
    uint offsetsAndSizes[2];
    char stringdata0[24];
};
// The macro is tied to this class's struct, so it is undefined after use and defined again for the
// next class. Here it yields {8 + 0, 23}, the 8 being the two uint entries ahead of the text.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_tw__PeriodSelectionForm_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_tw__PeriodSelectionForm_t qt_meta_stringdata_tw__PeriodSelectionForm = {
    {
        QT_MOC_LITERAL(0, 23)   // "tw::PeriodSelectionForm"
    },
    "tw::PeriodSelectionForm"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Qt reads this array by position. The zero count and offset pairs say that the class adds no
// members to those it inherits.
Q_CONSTINIT static const uint qt_meta_data_tw__PeriodSelectionForm[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// The std::true_type argument demands the complete class type at this point, so the class header
// has to be included above.
Q_CONSTINIT const QMetaObject tw::PeriodSelectionForm::staticMetaObject = { {
    QMetaObject::SuperData::link<Form::staticMetaObject>(),
    qt_meta_stringdata_tw__PeriodSelectionForm.offsetsAndSizes,
    qt_meta_data_tw__PeriodSelectionForm,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_tw__PeriodSelectionForm_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<PeriodSelectionForm, std::true_type>
    >,
    nullptr
} };

void tw::PeriodSelectionForm::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *tw::PeriodSelectionForm::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *tw::PeriodSelectionForm::qt_metacast(const char *_clname)
{
    // A null name has to be turned away before strcmp, which must not be given one.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_tw__PeriodSelectionForm.stringdata0))
        return static_cast<void*>(this);
    return Form::qt_metacast(_clname);
}

int tw::PeriodSelectionForm::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base class must see the id first, because ids are numbered from the top of the
    // inheritance chain down.
    _id = Form::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_tw__frm16Year_t {
    uint offsetsAndSizes[2];
    char stringdata0[14];
};
// For this class the entry becomes {8, 13}; the array holds 14 chars, the last being the
// terminating zero.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_tw__frm16Year_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_tw__frm16Year_t qt_meta_stringdata_tw__frm16Year = {
    {
        QT_MOC_LITERAL(0, 13)   // "tw::frm16Year"
    },
    "tw::frm16Year"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_tw__frm16Year[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// The link names PeriodSelectionForm, not Form, so it must follow the class's direct base.
Q_CONSTINIT const QMetaObject tw::frm16Year::staticMetaObject = { {
    QMetaObject::SuperData::link<PeriodSelectionForm::staticMetaObject>(),
    qt_meta_stringdata_tw__frm16Year.offsetsAndSizes,
    qt_meta_data_tw__frm16Year,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_tw__frm16Year_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<frm16Year, std::true_type>
    >,
    nullptr
} };

void tw::frm16Year::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *tw::frm16Year::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *tw::frm16Year::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_tw__frm16Year.stringdata0))
        return static_cast<void*>(this);
    // Asked for "tw::PeriodSelectionForm", the comparison above fails and the base matches its own
    // name, so the cast succeeds one level up.
    return PeriodSelectionForm::qt_metacast(_clname);
}

int tw::frm16Year::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Two base levels have run by the time this returns: PeriodSelectionForm first passes the id
    // to Form.
    _id = PeriodSelectionForm::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE

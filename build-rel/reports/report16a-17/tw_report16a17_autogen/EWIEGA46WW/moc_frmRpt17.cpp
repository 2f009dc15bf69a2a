/****************************************************************************
** Meta object code from reading C++ file 'frmRpt17.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../../reports/report16a-17/frmRpt17.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'frmRpt17.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Registers tw::frmRpt17 with Qt's meta-object system as a class derived from ReportFormFrame. The
// static object ties together the class name, an empty member list and the link to the base's
// static object. Name casts that do not match here, and calls by id, are passed to
// ReportFormFrame.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_tw__frmRpt17_t {
    uint offsetsAndSizes[2];
    char stringdata0[13];
};
// Turns a position within stringdata0 into one from the start of the struct: 0 + 8 for the name,
// with length 12 and a 13th char for the terminating zero.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_tw__frmRpt17_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_tw__frmRpt17_t qt_meta_stringdata_tw__frmRpt17 = {
    {
        QT_MOC_LITERAL(0, 12)   // "tw::frmRpt17"
    },
    "tw::frmRpt17"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The first entry is the layout revision and the second the index of the class name in the string
// table; the zero counts declare no members.
Q_CONSTINIT static const uint qt_meta_data_tw__frmRpt17[] = {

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

Q_CONSTINIT const QMetaObject tw::frmRpt17::staticMetaObject = { {
    QMetaObject::SuperData::link<ReportFormFrame::staticMetaObject>(),
    qt_meta_stringdata_tw__frmRpt17.offsetsAndSizes,
    qt_meta_data_tw__frmRpt17,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_tw__frmRpt17_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<frmRpt17, std::true_type>
    >,
    nullptr
} };

void tw::frmRpt17::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *tw::frmRpt17::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *tw::frmRpt17::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // The comparison needs the full name with its namespace: "frmRpt17" alone does not match,
    // "tw::frmRpt17" does.
    if (!strcmp(_clname, qt_meta_stringdata_tw__frmRpt17.stringdata0))
        return static_cast<void*>(this);
    return ReportFormFrame::qt_metacast(_clname);
}

int tw::frmRpt17::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // A negative result means that a base has handled the call; another value is the id still left
    // over, and no method here claims it.
    _id = ReportFormFrame::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE

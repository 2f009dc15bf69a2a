/****************************************************************************
** Meta object code from reading C++ file 'report_form_frame.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../../reports/report16/report_form_frame.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'report_form_frame.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives tw::ReportFormFrame its runtime type information for Qt's meta-object system. A constant
// name table and a descriptor array feed staticMetaObject, which links to that of Form, so a
// lookup by class name or a call by id can run on into the base class. The class adds no signals,
// slots or properties of its own, so the call functions have nothing to dispatch here.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_tw__ReportFormFrame_t {
    uint offsetsAndSizes[2];
    char stringdata0[20];
};
// Offsets count from the start of the struct, so the size of offsetsAndSizes is added: 2 * 4 = 8
// bytes, which makes the entry for the class name {8, 19}. The length leaves out the terminating
// zero that fills the 20th char.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_tw__ReportFormFrame_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_tw__ReportFormFrame_t qt_meta_stringdata_tw__ReportFormFrame = {
    {
        QT_MOC_LITERAL(0, 19)   // "tw::ReportFormFrame"
    },
    "tw::ReportFormFrame"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_tw__ReportFormFrame[] = {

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

Q_CONSTINIT const QMetaObject tw::ReportFormFrame::staticMetaObject = { {
    QMetaObject::SuperData::link<Form::staticMetaObject>(),
    qt_meta_stringdata_tw__ReportFormFrame.offsetsAndSizes,
    qt_meta_data_tw__ReportFormFrame,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_tw__ReportFormFrame_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<ReportFormFrame, std::true_type>
    >,
    nullptr
} };

void tw::ReportFormFrame::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *tw::ReportFormFrame::metaObject() const
{
    // A dynamic meta object installed on this instance takes precedence over the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *tw::ReportFormFrame::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_tw__ReportFormFrame.stringdata0))
        return static_cast<void*>(this);
    return Form::qt_metacast(_clname);
}

int tw::ReportFormFrame::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Form handles its own ids first; with no methods here, the id it returns is passed on
    // unchanged.
    _id = Form::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE

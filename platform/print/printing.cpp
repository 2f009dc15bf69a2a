#include "platform/print/printing.h"

#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMetaObject>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/basic/dates.h"
#include "platform/basic/encoding.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/oriented_text.h"
#include "platform/print/print_dialog_file.h"
#include "platform/print/print_file.h"
#include "platform/print/print_layout.h"
#include "platform/basic/dialogs.h"

namespace tw {

namespace {

PrinterChoice& Choice() {
  static PrinterChoice choice;
  return choice;
}

// Where the folder last chosen for PDF files is kept: the next chooser starts there, also
// after the run that chose it has ended its printer choice. Until the program installs its
// own keeping (SetPdfFolderMemory), the folder is kept for this run of the program.
struct PdfFolderMemory {
  String folder;
  std::function<String()> recall;
  std::function<void(const String&)> keep;
};
PdfFolderMemory& PdfFolderKept() {
  static PdfFolderMemory memory;
  return memory;
}
String LastChosenPdfFolder() {
  const PdfFolderMemory& m = PdfFolderKept();
  return m.recall ? m.recall() : m.folder;
}
void KeepChosenPdfFolder(const String& folder) {
  PdfFolderMemory& m = PdfFolderKept();
  if (m.keep) m.keep(folder);
  else m.folder = folder;
}

QString Q(const String& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252)); }

QColor Color(GridColor c) { return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                          static_cast<int>((c >> 16) & 0xFF)); }

// ---- Header and footer ------------------------------------------------------------------

struct Section {
  QStringList lines{QString()};
  bool bold = false, italic = false, underline = false;
  double size = 0;  // 0: the default
  QString family;
};

struct HeaderFooter {
  Section sections[3];  // left, centre, right
};

struct PageFacts {
  int page = 1, pages = 1;
  QString sheet, job;
};

HeaderFooter ParseHeaderFooter(const String& cp1252, const PageFacts& f) {
  HeaderFooter hf;
  int cur = 1;  // text before any section code is centred
  const QString text = Q(cp1252);
  const DateTime now = Now();  // &D and &T
  for (qsizetype i = 0; i < text.size(); ++i) {
    Section& s = hf.sections[cur];
    QChar ch = text[i];
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
      if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      s.lines << QString();
      continue;
    }
    if (ch != QLatin1Char('&') || i + 1 >= text.size()) {
      s.lines.back() += ch;
      continue;
    }
    QChar code = text[++i];
    switch (code.toLatin1()) {
      case '&': s.lines.back() += QLatin1Char('&'); break;
      case 'L': cur = 0; break;
      case 'C': cur = 1; break;
      case 'R': cur = 2; break;
      case 'P': s.lines.back() += QString::number(f.page); break;
      case 'N': s.lines.back() += QString::number(f.pages); break;
      case 'A': s.lines.back() += f.sheet; break;
      case 'F': s.lines.back() += f.job; break;
      case 'D': s.lines.back() += QDate(Year(now), Month(now), Day(now)).toString(QStringLiteral("M/d/yyyy")); break;
      case 'T': s.lines.back() += QTime(Hour(now), Minute(now)).toString(QStringLiteral("h:mm AP")); break;
      case 'B': s.bold = !s.bold; break;
      case 'I': s.italic = !s.italic; break;
      case 'U': s.underline = !s.underline; break;
      case 'K': i += 6; break;  // a colour
      case '"': {               // &"font,style"
        qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
        if (end < 0) end = text.size();
        QString spec = text.mid(i + 1, end - i - 1);
        QString family = spec.section(QLatin1Char(','), 0, 0).trimmed();
        QString style = spec.section(QLatin1Char(','), 1).toLower();
        if (!family.isEmpty() && family != QLatin1String("-")) s.family = family;
        if (style.contains(QLatin1String("bold"))) s.bold = true;
        if (style.contains(QLatin1String("italic"))) s.italic = true;
        i = end;
        break;
      }
      default:
        if (code.isDigit()) {
          qsizetype j = i;
          while (j < text.size() && text[j].isDigit()) ++j;
          s.size = text.mid(i, j - i).toDouble();
          i = j - 1;
        }
        break;  // other codes (&S, &X, &Y, &G, &Z ...) print nothing
    }
  }
  return hf;
}

// ---- Drawing ------------------------------------------------------------------------------

struct Device {
  double k;  // device pixels per point
  double Px(double pt) const { return pt * k; }
};

QFont CellFont(const GridStyle& st, double scale, const Device& d) {
  QFont f(Q(st.font_name.empty() ? String("Arial") : st.font_name));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(d.Px((st.font_size > 0 ? st.font_size : 10.0) * scale)))));
  f.setBold(st.bold);
  f.setItalic(st.italic);
  f.setUnderline(st.underline);
  return f;
}

QPen BorderPen(const GridBorderEdge& e, double scale, const Device& d) {
  double width = 0.75;
  Qt::PenStyle style = Qt::SolidLine;
  switch (e.style) {
    case 2: width = 1.5; break;
    case 3: style = Qt::DashLine; break;
    case 4: style = Qt::DotLine; break;
    case 5: width = 2.25; break;
    case 7: width = 0.35; break;
    case 8: width = 1.5; style = Qt::DashLine; break;
    case 9: style = Qt::DashDotLine; break;
    case 10: width = 1.5; style = Qt::DashDotLine; break;
    case 11: style = Qt::DashDotDotLine; break;
    case 12: width = 1.5; style = Qt::DashDotDotLine; break;
    case 13: width = 1.5; style = Qt::DashDotLine; break;
    default: break;
  }
  QPen pen(Color(e.color));
  pen.setWidthF(std::max(1.0, d.Px(width * scale)));
  pen.setStyle(style);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

void DrawEdge(QPainter& p, const GridBorderEdge& e, QPointF a, QPointF b, bool horizontal, double scale,
              const Device& d) {
  if (e.style <= 0) return;
  QPen pen = BorderPen(e, scale, d);
  p.setPen(pen);
  if (e.style == 6) {  // double: two thin lines
    pen.setWidthF(std::max(1.0, d.Px(0.5 * scale)));
    p.setPen(pen);
    double off = d.Px(0.9 * scale);
    QPointF o = horizontal ? QPointF(0, off) : QPointF(off, 0);
    p.drawLine(a - o, b - o);
    p.drawLine(a + o, b + o);
    return;
  }
  p.drawLine(a, b);
}

void DrawHeaderFooter(QPainter& p, const HeaderFooter& hf, const SheetPrintLayout& L, const GridStyle& base,
                      const Device& d, bool header) {
  for (int s = 0; s < 3; ++s) {
    const Section& sec = hf.sections[s];
    bool any = false;
    for (const QString& line : sec.lines) any = any || !line.isEmpty();
    if (!any) continue;
    GridStyle st = base;
    if (sec.size > 0) st.font_size = sec.size;
    if (!sec.family.isEmpty()) st.font_name = Utf8ToCp1252(sec.family.toStdString());
    st.bold = sec.bold;
    st.italic = sec.italic;
    st.underline = sec.underline;
    QFont font = CellFont(st, 1.0, d);
    p.setFont(font);
    p.setPen(Qt::black);
    QFontMetricsF fm(font, p.device());
    double line_h = fm.height();
    double total = line_h * static_cast<double>(sec.lines.size());
    double top = header ? d.Px(L.header_margin) : d.Px(L.paper_height - L.footer_margin) - total;
    double left = d.Px(L.margin_left), right = d.Px(L.paper_width - L.margin_right);
    Qt::Alignment align = s == 0 ? Qt::AlignLeft : s == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    for (const QString& line : sec.lines) {
      p.drawText(QRectF(left, top, right - left, line_h), static_cast<int>(align | Qt::AlignVCenter), line);
      top += line_h;
    }
  }
}

void DrawPage(QPainter& p, const WorkbookGrid& grid, Long sheet_no, const SheetPrintLayout& L, const PrintPage& page,
              const PageFacts& facts, const Device& d, std::vector<String>* cut) {
  const GridSheet& sheet = grid.SheetData(sheet_no);
  const GridPrintSettings& ps = sheet.Print();
  const GridStyle& base = grid.StyleById(0);
  DrawHeaderFooter(p, ParseHeaderFooter(ps.header_text, facts), L, base, d, true);
  DrawHeaderFooter(p, ParseHeaderFooter(ps.footer_text, facts), L, base, d, false);

  std::vector<Long> rows;
  if (page.with_titles) rows = L.title_rows;
  rows.insert(rows.end(), page.rows.begin(), page.rows.end());
  const std::vector<Long>& cols = page.cols;
  if (rows.empty() || cols.empty()) return;
  const double s = L.scale;
  std::vector<double> xs{d.Px(L.margin_left)}, ys{d.Px(L.margin_top)};
  for (Long c : cols) xs.push_back(xs.back() + d.Px(PrintColumnWidth(sheet, c) * s));
  for (Long r : rows) ys.push_back(ys.back() + d.Px(PrintRowHeight(sheet, r) * s));
  auto style_at = [&](Long r, Long c) -> const GridStyle& { return grid.StyleById(sheet.EffectiveStyleId(r, c)); };
  auto has_value = [&](Long r, Long c) {
    const GridCell* cell = sheet.Cell(r, c);
    return cell && cell->HasValue();
  };

  // Fills.
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < cols.size(); ++j) {
      const GridStyle& st = style_at(rows[i], cols[j]);
      if (st.fill_pattern <= 0) continue;
      QRectF rect(QPointF(xs[j], ys[i]), QPointF(xs[j + 1], ys[i + 1]));
      if (st.fill_pattern == 1) {
        p.fillRect(rect, Color(st.fill_fore));
      } else {
        p.fillRect(rect, Color(st.fill_back));
        p.fillRect(rect, QBrush(Color(st.fill_fore), st.fill_pattern % 2 ? Qt::Dense5Pattern : Qt::Dense6Pattern));
      }
    }
  }

  // Texts.
  const double pad = d.Px(2.0 * s);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < cols.size(); ++j) {
      const Long r = rows[i], c = cols[j];
      const GridCell* cell = sheet.Cell(r, c);
      if (!cell || !cell->HasValue()) continue;
      QString text = Q(grid.DisplayText(sheet_no, r, c));
      if (text.isEmpty()) continue;
      const GridStyle& st = style_at(r, c);
      QFont font = CellFont(st, s, d);
      p.setFont(font);
      p.setPen(Color(st.font_color));
      QFontMetricsF fm(font, p.device());
      const bool number = cell->type == GridCellType::kNumber;
      int h = st.h_align;
      if (h == kHAlignGeneral) h = number ? kHAlignRight : kHAlignLeft;
      if (h == kHAlignJustify) h = kHAlignLeft;
      if (st.orientation != 0) {  // turned texts stay inside their cell
        DrawOrientedText(p, QRectF(QPointF(xs[j] + pad, ys[i] + pad), QPointF(xs[j + 1] - pad, ys[i + 1] - pad)),
                         st.orientation, h, st.v_align, text);
        continue;
      }
      double left = xs[j], right = xs[j + 1];
      const double width = fm.horizontalAdvance(text);
      if (h == kHAlignCenterAcross) {
        // Centred across the empty cells to the right that are centred across too.
        size_t b = j;
        while (b + 1 < cols.size() && !has_value(r, cols[b + 1]) &&
               style_at(r, cols[b + 1]).h_align == kHAlignCenterAcross)
          ++b;
        right = xs[b + 1];
        if (number && width > right - left - 2 * pad)
          text = QString(std::max(0, static_cast<int>((right - left - 2 * pad) / fm.horizontalAdvance(QLatin1Char('#')))),
                         QLatin1Char('#'));
      } else if (number && width > right - left - 2 * pad) {
        // A number that does not fit is never cut short.
        int n = std::max(0, static_cast<int>((right - left - 2 * pad) / fm.horizontalAdvance(QLatin1Char('#'))));
        text = QString(n, QLatin1Char('#'));
      } else if (!number && !st.word_wrap && width > right - left - 2 * pad) {
        // Text runs on over empty neighbours, as on screen.
        size_t a = j, b = j;
        auto need = [&] { return width + 2 * pad > xs[b + 1] - xs[a]; };
        if (h == kHAlignLeft || h == kHAlignFill)
          while (need() && b + 1 < cols.size() && !has_value(r, cols[b + 1])) ++b;
        else if (h == kHAlignRight)
          while (need() && a > 0 && !has_value(r, cols[a - 1])) --a;
        else
          while (need() && ((b + 1 < cols.size() && !has_value(r, cols[b + 1])) || (a > 0 && !has_value(r, cols[a - 1])))) {
            if (b + 1 < cols.size() && !has_value(r, cols[b + 1])) ++b;
            if (need() && a > 0 && !has_value(r, cols[a - 1])) --a;
          }
        if (h == kHAlignCenter) {
          // A centred text stays centred on its own cell, reaching into the empty neighbours
          // only as far as it needs (not centred on them, over a neighbour's overflow).
          const double middle = (xs[j] + xs[j + 1]) / 2;
          const double half = width / 2 + pad;
          left = std::max(xs[a], middle - half);
          right = std::min(xs[b + 1], middle + half);
        } else {
          left = xs[a];
          right = xs[b + 1];
        }
      }
      if (cut != nullptr && !number && !st.word_wrap && h != kHAlignFill && width > right - left - 2 * pad + 0.5) {
        cut->push_back(grid.SheetName(sheet_no) + "!R" + std::to_string(r) + "C" + std::to_string(c) + ": " +
                       grid.DisplayText(sheet_no, r, c));
      }
      int flags = st.v_align == kVAlignTop ? Qt::AlignTop : st.v_align == kVAlignCenter ? Qt::AlignVCenter : Qt::AlignBottom;
      flags |= h == kHAlignRight ? Qt::AlignRight : (h == kHAlignCenter || h == kHAlignCenterAcross) ? Qt::AlignHCenter : Qt::AlignLeft;
      if (st.word_wrap) flags |= Qt::TextWordWrap;
      if (h == kHAlignFill && !text.isEmpty() && width > 0) {
        int times = std::max(1, static_cast<int>((right - left - 2 * pad) / width));
        text = text.repeated(times);
      }
      QRectF box(QPointF(left + pad, ys[i]), QPointF(right - pad, ys[i + 1]));
      p.save();
      p.setClipRect(QRectF(QPointF(left, ys[i]), QPointF(right, ys[i + 1])));
      p.drawText(box, flags, text);
      p.restore();
    }
  }

  // Borders.
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < cols.size(); ++j) {
      const GridStyle& st = style_at(rows[i], cols[j]);
      QPointF tl(xs[j], ys[i]), tr(xs[j + 1], ys[i]), bl(xs[j], ys[i + 1]), br(xs[j + 1], ys[i + 1]);
      DrawEdge(p, st.border_top, tl, tr, true, s, d);
      DrawEdge(p, st.border_bottom, bl, br, true, s, d);
      DrawEdge(p, st.border_left, tl, bl, false, s, d);
      DrawEdge(p, st.border_right, tr, br, false, s, d);
    }
  }
}

QPageLayout PageLayoutFor(const SheetPrintLayout& L) {
  return QPageLayout(QPageSize(L.legal ? QPageSize::Legal : QPageSize::Letter),
                     L.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Point);
}

String SafeFileName(const String& job) {
  String name;
  for (char c : job)
    if (static_cast<unsigned char>(c) >= 32 && String("\\/:*?\"<>|").find(c) == String::npos) name += c;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  size_t start = name.find_first_not_of(' ');
  name = start == String::npos ? String() : name.substr(start);
  return name.empty() ? String("Tarnwick") : name;
}

std::string NativeUtf8(const String& path) {
  String native = ToNativePath(path);
  if (native.empty()) RaiseError(kErrPathNotFound, "Path not found: " + path);
  return Cp1252ToUtf8(native);
}

}  // namespace

const PrinterChoice& CurrentPrinterChoice() { return Choice(); }

bool DefaultPrinterAvailable() { return !QPrinterInfo::defaultPrinter().isNull(); }

namespace {
// Raises 75 naming `folder` when the folder now at its name is not `held`, the one chosen
// (76 when nothing is there now).
void RefuseAnotherFolderAtItsName(const String& folder, const HeldFolder& held) {
  HeldFolder now;
  if (now.OpenNamed(folder) == HeldFolder::Reach::kMissing) RaiseError(kErrPathNotFound, "Path not found: " + folder);
  if (now.Identity() != held.Identity()) {
    RaiseError(kErrPathFileAccess, "The folder " + folder +
                                       " is no longer the folder chosen for this print: another user or program "
                                       "renamed or moved a folder to its name since it was chosen, so nothing is "
                                       "written into it.");
  }
}
}  // namespace

void SetPdfPrintFolder(const String& folder) {
  std::shared_ptr<HeldFolder> held = OpenPdfFolder(folder);
  Choice() = PrinterChoice{PrinterKind::kPdfFolder, String(), folder, std::move(held)};
}

void SetNamedPrinter(const String& printer_name) {
  Choice() = PrinterChoice{PrinterKind::kNamedPrinter, printer_name, String(), nullptr};
}

void ResetPrinterChoice() { Choice() = PrinterChoice{}; }

String PdfFileForJob(const String& folder, const String& job_name) {
  return JoinPath(folder, SafeFileName(job_name) + ".pdf");
}

std::vector<Long> SheetsToPrint(const WorkbookGrid& grid) {
  std::vector<Long> sheets;
  for (Long s = 1; s <= grid.NumSheets(); ++s)
    if (grid.SheetIsSelected(s)) sheets.push_back(s);
  if (sheets.empty()) sheets.push_back(grid.Sheet());
  return sheets;
}

namespace {

// Draws the sheets' pages on `device` (a printer or the PDF writer), page layout by page layout,
// at `dpi` device pixels an inch. Returns the number of pages.
int RenderPages(const WorkbookGrid& grid, const std::vector<Long>& sheets, QPagedPaintDevice& device, double dpi,
                std::vector<String>* cut_texts) {
  std::vector<SheetPrintLayout> layouts;
  for (Long s : sheets) layouts.push_back(LayoutSheetForPrint(grid, s));
  if (layouts.empty()) return 0;
  device.setPageLayout(PageLayoutFor(layouts.front()));
  QPainter painter;
  if (!painter.begin(&device)) RaiseError(482, "The printer cannot be opened.");
  const Device d{dpi / 72.0};
  int count = 0;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const SheetPrintLayout& L = layouts[i];
    PageFacts facts;
    facts.pages = static_cast<int>(L.pages.size());
    facts.sheet = Q(grid.SheetName(sheets[i]));
    facts.job = Q(grid.EffectivePrintJobName());
    for (size_t k = 0; k < L.pages.size(); ++k) {
      if (count > 0) {
        device.setPageLayout(PageLayoutFor(L));
        device.newPage();
      }
      facts.page = static_cast<int>(k + 1);
      DrawPage(painter, grid, sheets[i], L, L.pages[k], facts, d, cut_texts);
      ++count;
    }
  }
  if (!painter.end()) RaiseError(482, "The print could not be completed.");
  return count;
}

}  // namespace

int RenderSheets(const WorkbookGrid& grid, const std::vector<Long>& sheets, QPrinter& printer,
                 std::vector<String>* cut_texts) {
  printer.setFullPage(true);
  return RenderPages(grid, sheets, printer, printer.resolution(), cut_texts);
}

namespace {
std::function<String()>& PrintFileFolder() {
  static std::function<String()> folder;
  return folder;
}
PrintFileRule& Rule() {
  static PrintFileRule rule;
  return rule;
}

// The folder a print dialog or the PDF folder chooser starts in for `folder`, by the rule.
String StartFolder(const String& folder) {
  const PrintFileRule& rule = Rule();
  return rule.start ? rule.start(folder) : folder;
}

// The folder a print dialog proposes its print to a file in ("" for none).
String ProposedPrintFolder() {
  return PrintFileFolder() ? StartFolder(PrintFileFolder()()) : String();
}
}  // namespace

void SetPrintFileFolder(std::function<String()> folder) { PrintFileFolder() = std::move(folder); }

void SetPrintFileRule(PrintFileRule rule) { Rule() = std::move(rule); }

void SetPdfFolderMemory(std::function<String()> recall, std::function<void(const String&)> keep) {
  PdfFolderMemory& m = PdfFolderKept();
  m.recall = std::move(recall);
  m.keep = std::move(keep);
}

bool ProposePrintFile(QPrintDialog& dialog, const String& folder, const String& job_name) {
  if (folder.empty() || !FolderExists(folder)) return false;
  // The output-file field of Qt's own print dialog ("filename" in its form): read only when
  // the user picks "Print to File (PDF)", so filling it leaves the printer choice alone
  // (naming the file on the printer would switch the dialog to the file entry).
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (field == nullptr) return false;
  std::string path = NativeUtf8(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  field->setText(QString::fromUtf8(path + "/" + Cp1252ToUtf8(BaseName(PdfFileForJob(folder, job_name)))));
  return true;
}

namespace {
// The user closed the print dialog without printing.
struct PrintCancelled {};

// The pages of the sheets as the bytes of a PDF document, drawn in memory.
std::string PdfBytes(const WorkbookGrid& grid, const std::vector<Long>& sheets, std::vector<String>& cut_texts) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(Q(grid.EffectivePrintJobName()));
    writer.setCreator(QStringLiteral("Tarnwick"));
    RenderPages(grid, sheets, writer, writer.resolution(), &cut_texts);
  }
  buffer.close();
  return buffer.data().toStdString();
}

// Writes the print of `sheets` as the PDF file `target`, the one way every PDF file of the
// program is written. The rule is asked first (a refusal raises 75 with its words), then the
// file's folder is held (`chosen`, the folder chosen for the run's PDF files, which must still
// be the one at its name; else the folder at the name now) and the file's place checked as
// the writer checks it (a link out of its folder or one another user could have put there, a
// folder, a pipe: 75 naming it as it lies on disk), so that nothing is asked about a file that
// would not be written; an earlier file at the name, in any letter case, is replaced only
// after the question (JudgePdfFile; PdfFileKept otherwise). The pages are drawn in memory; a
// folder renamed or moved to the folder's name meanwhile (while the question stood) is
// refused naming it; the bytes are written by AtomicWriteFile through the folder held, which
// checks the place again as it writes; a new file gets the permissions the rule names
// (AtomicWriteFileLike). Returns the file written (the earlier file's spelling when it
// replaced one).
String WritePdfFile(const WorkbookGrid& grid, const std::vector<Long>& sheets, const String& target,
                    const HeldFolder* chosen, std::vector<String>& cut_texts, bool& replaced) {
  if (const PrintFileRule& rule = Rule(); rule.fileRefusal) {
    const String refusal = rule.fileRefusal(target, "The PDF file");
    if (!refusal.empty()) RaiseError(kErrPathFileAccess, refusal);
  }
  const String folder = ParentPath(target);
  std::shared_ptr<const HeldFolder> opened;
  if (chosen == nullptr) opened = OpenPdfFolder(folder);
  const HeldFolder& held = chosen != nullptr ? *chosen : *opened;
  RefuseAnotherFolderAtItsName(folder, held);
  const String file = JudgePdfFile(held, target, replaced);
  const std::string bytes = PdfBytes(grid, sheets, cut_texts);
  if (bytes.empty()) RaiseError(kErrPathFileAccess, "The PDF file cannot be written: " + file);
  RefuseAnotherFolderAtItsName(folder, held);
  const FilesThroughHeldFolder through(folder, held);
  const PrintFileRule& rule = Rule();
  AtomicWriteFileLike(file, bytes, rule.permissionsLike ? rule.permissionsLike(file) : String());
  return file;
}

// The system print dialog for `printer`, through the dialog service (see printing.h). The PDF
// file chosen there, or "" for a printer (set up on `printer`); PrintCancelled when closed
// without printing.
String AskPrintDialog(QPrinter& printer, const String& job_name) {
  ControlDialogRequest request;
  request.kind = kPrintDialogKind;
  request.title = job_name.empty() ? String("Print") : job_name;
  const String folder = ProposedPrintFolder();
  const String proposed = !folder.empty() && FolderExists(folder) ? PdfFileForJob(folder, job_name) : String();
  request.values[kPrinterValue] = Utf8ToCp1252(printer.printerName().toStdString());
  request.values[kPrintToFileValue] = "0";
  request.values[kOutputFileValue] = proposed;
  request.show = [&printer, folder, job_name, title = request.title](std::map<String, String>& answer) {
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(Q(title));
    (void)ProposePrintFile(dialog, folder, job_name);
    bool to_file = false;
    QString typed;
    const bool as_typed = TakePrintToFileAsTyped(dialog, to_file, typed);
    if (dialog.exec() != QDialog::Accepted) return false;
    // A print to a file is drawn by the program and written by its writer, never by this
    // printer (which is not painted on then). A dialog whose form the program does not know
    // offers none; should its printer still be set to a file, nothing is printed.
    if (!as_typed && printer.outputFormat() == QPrinter::PdfFormat) {
      MsgBox("This print dialog is not the one the program knows, so it prints to no file. Choose a printer, or "
             "print the PDF files through automated printing.",
             vbOKOnly + vbExclamation, title);
      return false;
    }
    const QString file = to_file ? typed : QString();
    if (!file.isEmpty() && !Cp1252CanHold(file.toStdString())) {
      MsgBox("The name of the PDF file holds characters this program cannot keep (it keeps names in the Western "
             "European character set, Windows-1252). Choose another name.",
             vbOKOnly + vbExclamation, title);
      return false;
    }
    answer[kPrintToFileValue] = to_file ? "1" : "0";
    answer[kOutputFileValue] = Utf8ToCp1252(file.toStdString());
    answer[kPrinterValue] = Utf8ToCp1252(printer.printerName().toStdString());
    return true;
  };
  const ControlDialogResult chosen = Dialogs().ControlDialog(request);
  if (!chosen.ok) throw PrintCancelled{};
  auto value = [&](const char* name) {
    const auto it = chosen.answer.find(name);
    return it == chosen.answer.end() ? String() : it->second;
  };
  if (value(kPrintToFileValue) == "1") {
    const String file = value(kOutputFileValue);
    if (Trim(file).empty()) RaiseError(52, "No name was given for the PDF file.");
    return PdfFileOfAnswer(file, folder);
  }
  const String name = value(kPrinterValue);
  if (!name.empty() && Q(name) != printer.printerName()) printer.setPrinterName(Q(name));
  return String();
}

String PrintTo(const WorkbookGrid& grid, bool show_dialog, std::vector<String>& cut_texts, bool& replaced);
}  // namespace

String PrintWorkbook(const WorkbookGrid& grid, bool show_dialog, bool /*selection*/) {
  PrintRecord record;
  record.job = grid.EffectivePrintJobName();
  try {
    record.pdf_file = PrintTo(grid, show_dialog, record.cut_texts, record.replaced);
  } catch (const PrintCancelled&) {
    record.error = "The print dialog was cancelled.";
  } catch (const PdfFileKept& kept) {
    record.kept = true;
    record.error = KeptPdfFileText(kept.name);
  } catch (const BasicError& e) {
    record.error = e.Description();
    RecordPrint(record);
    throw;
  }
  RecordPrint(record);
  return record.pdf_file;
}

namespace {
String PrintTo(const WorkbookGrid& grid, bool show_dialog, std::vector<String>& cut_texts, bool& replaced) {
  const std::vector<Long> sheets = SheetsToPrint(grid);
  const PrinterChoice& choice = Choice();
  if (choice.kind == PrinterKind::kPdfFolder) {
    if (!FolderExists(choice.pdf_folder)) RaiseError(kErrPathNotFound, "Path not found: " + choice.pdf_folder);
    return WritePdfFile(grid, sheets, PdfFileForJob(choice.pdf_folder, grid.EffectivePrintJobName()),
                        choice.held_pdf_folder.get(), cut_texts, replaced);
  }

  QPrinter printer(QPrinter::HighResolution);
  // The print dialog proposes "<document name>.pdf" for a print to a file: the name a PDF file
  // of the job gets (no blank before the dot).
  printer.setDocName(Q(SafeFileName(grid.EffectivePrintJobName())));
  if (choice.kind == PrinterKind::kNamedPrinter) printer.setPrinterName(Q(choice.printer_name));
  if (printer.printerName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty() && !show_dialog)
    RaiseError(482, "No printer is available.");
  if (show_dialog) {
    const String file = AskPrintDialog(printer, grid.EffectivePrintJobName());
    if (!file.empty()) return WritePdfFile(grid, sheets, file, nullptr, cut_texts, replaced);
  }
  RenderSheets(grid, sheets, printer, &cut_texts);
  return String();
}
}  // namespace

bool PrinterSetupDialog(const String& start_folder) {
  // Asked through the dialog service like every other dialog, so scripts answer it too:
  // the answer's "Printer" is kPdfFilesChoice or the name of one of the system's printers.
  ControlDialogRequest request;
  request.kind = "PrinterChoice";
  request.title = "Choose a printer";
  const PrinterChoice& now = Choice();
  request.values["Printer"] = now.kind == PrinterKind::kNamedPrinter ? now.printer_name : String(kPdfFilesChoice);
  request.show = [](std::map<String, String>& answer) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Choose a printer"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Print the reports of this run on:"), &dialog));
    auto* box = new QComboBox(&dialog);
    box->addItem(Q(kPdfFilesChoice));
    box->addItems(QPrinterInfo::availablePrinterNames());
    box->setCurrentText(Q(answer["Printer"]));
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    answer["Printer"] = Utf8ToCp1252(box->currentText().toStdString());
    return true;
  };
  const ControlDialogResult chosen = Dialogs().ControlDialog(request);
  if (!chosen.ok) return false;
  auto it = chosen.answer.find("Printer");
  const String printer = it == chosen.answer.end() ? String(kPdfFilesChoice) : it->second;
  if (printer != kPdfFilesChoice) {
    SetNamedPrinter(printer);
    return true;
  }
  // The folder of the choice standing, else the folder chosen last, else the one proposed,
  // else the working folder; moved by the rule (out of a company that can only be looked at).
  const String last = LastChosenPdfFolder();
  String start = now.kind == PrinterKind::kPdfFolder && FolderExists(now.pdf_folder) ? now.pdf_folder
                 : !last.empty() && FolderExists(last)                                ? last
                 : FolderExists(start_folder)                                         ? start_folder
                                                                                      : CurrentDirectory();
  start = StartFolder(start);
  // A folder the rule refuses is told, and the folder is chosen again.
  for (;;) {
    const FileDialogResult r = ChooseFolderDialog("Folder for the PDF files", start);
    if (r.cancelled) return false;
    // A relative folder lies in the folder the chooser showed, never in the current folder.
    const String chosen = IsAbsoluteStoredPath(r.path) ? r.path : JoinPath(start, r.path);
    const PrintFileRule& rule = Rule();
    const String refusal = rule.folderRefusal ? rule.folderRefusal(chosen, "The PDF files of the reports") : String();
    if (refusal.empty()) {
      SetPdfPrintFolder(chosen);
      KeepChosenPdfFolder(chosen);
      return true;
    }
    MsgBox(refusal, vbOKOnly + vbExclamation, "Folder for the PDF files");
    start = StartFolder(chosen);
  }
}

}  // namespace tw

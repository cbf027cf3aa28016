# The report page and the comparison page with what they need beside the
# browser: the saved pages of the ZIP export, the comparison tables, the PDF
# wait box and the mail hand-off.
quillane_engine_part(engine_report_pages
  SOURCES ReportArchive.cpp ComparisonPage.cpp
  LIBS engine_reports engine_catalogue engine_shell_db engine_db engine_res engine_base)
if(QUILLANE_GUI)
  # Also uses CBtnIcon and ShowListPage of widgets_shell, which holds these
  # pages in its client view; whoever links one links both.
  quillane_widget_part(widgets_reports_pages
    SOURCES
      CChildPara.cpp
      CChildReport.cpp
      CGenPdfDlg.cpp
      GetAttach.cpp
      ReportSaveDialog.cpp
    LIBS engine_report_pages engine_genpdf engine_backup widgets_progress widgets_reports_web widgets_web widgets_ui
         Qt6::WebEngineWidgets Qt6::Widgets)
endif()

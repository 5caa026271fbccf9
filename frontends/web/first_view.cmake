# Writes the page OUT: PAGE with its "<!-- first view -->" line replaced by FIRST_VIEW, the main
# window as the program draws it at its start (made by tests/web/first_view.mjs).
file(READ ${PAGE} page)
file(READ ${FIRST_VIEW} view)
string(FIND "${page}" "<!-- first view -->\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no \"<!-- first view -->\" line")
endif()
string(REPLACE "<!-- first view -->\n" "${view}" page "${page}")
file(WRITE ${OUT} "${page}")

# The manual's look, applied to pandoc's default reference document (styles.xml and content.xml):
# DejaVu fonts, which have the IPA characters the examples use, an A4 page, slightly smaller body
# and preformatted text, and preformatted blocks (the examples of files and reports) set off by a
# small indent and space above and below and kept on one page where they fit.
s/Times New Roman/DejaVu Serif/g
s/Courier New/DejaVu Sans Mono/g
s/Arial/DejaVu Sans/g
s/fo:page-width="8.5in"/fo:page-width="8.2681in"/
s/fo:page-height="11in"/fo:page-height="11.6929in"/
s/fo:margin-left="1in"/fo:margin-left="0.9in"/
s/fo:margin-right="1in"/fo:margin-right="0.9in"/
s/fo:font-size="12pt"/fo:font-size="11pt"/g
s/fo:font-size="10pt"/fo:font-size="9pt"/g
/style:name="Preformatted_20_Text"/,/<\/style:style>/{
  s/fo:margin-top="0in"/fo:margin-left="0.2in" fo:margin-top="0.06in"/
  s/fo:margin-bottom="0in" style:contextual-spacing="false"/fo:margin-bottom="0.08in" style:contextual-spacing="true" fo:keep-with-next="always"/
}
# The paragraph style of the paragraphs that introduce what follows them (layout.lua).
s|</office:styles>|<style:style style:name="Introduction" style:family="paragraph" style:parent-style-name="Text_20_body"><style:paragraph-properties fo:keep-with-next="always"/></style:style></office:styles>|

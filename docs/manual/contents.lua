-- Numbers the manual's chapters and sections (levels 1 and 2) and puts a table of contents with
-- links to them where the document holds a paragraph reading [[contents]]. Pandoc's own table of
-- contents stays empty in an OpenDocument file until a word processor updates it, so the manual
-- carries this one, which every reader shows as it stands.

function Pandoc(doc)
  local chapter, section = 0, 0
  local entries = {}
  doc.blocks = doc.blocks:walk({
    Header = function(h)
      if h.level > 2 or h.classes:includes("unnumbered") then return nil end
      local number
      if h.level == 1 then
        chapter, section = chapter + 1, 0
        number = tostring(chapter)
      else
        section = section + 1
        number = chapter .. "." .. section
      end
      table.insert(entries, { level = h.level, number = number, text = pandoc.utils.stringify(h.content),
                              target = "#" .. h.identifier })
      local content = pandoc.List({ pandoc.Str(number), pandoc.Space() })
      content:extend(h.content)
      h.content = content
      return h
    end,
  })
  -- One compact block of lines per chapter: the chapter in bold, its sections indented below it.
  local contents = {}
  local lines
  for _, e in ipairs(entries) do
    local link = pandoc.Link({ pandoc.Str(e.number), pandoc.Space(), pandoc.Str(e.text) }, e.target)
    if e.level == 1 then
      lines = { { pandoc.Strong({ link }) } }
      table.insert(contents, lines)
    elseif lines then
      table.insert(lines, { pandoc.Str("\u{2003}\u{2003}"), link })
    end
  end
  for i, chapter in ipairs(contents) do contents[i] = pandoc.LineBlock(chapter) end
  doc.blocks = doc.blocks:walk({
    Para = function(p)
      if pandoc.utils.stringify(p) == "[[contents]]" then return contents end
    end,
  })
  return doc
end

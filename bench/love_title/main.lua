-- A title screen drawn by LOVE 11, the reference for the game's resident
-- memory at its title (bench/memory_vs_love.sh): a full-screen picture and a
-- heading and five button captions in two sizes of one face, drawn every
-- frame until the program is closed.
-- Usage:
--   love love_title PICTURE FONT
-- PICTURE is an 800 x 600 picture of the game (data/ui_img/credits_bg.jpg),
-- FONT a TrueType face (data/fonts/DejaVuSans.ttf).

local picture, heading, caption
local captions = {"Play", "Options", "Movie", "Editor", "Quit"}

local function load(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return love.filesystem.newFileData(bytes, path)
end

function love.load(args)
  local pictureFile, fontFile = args[1], args[2]
  picture = love.graphics.newImage(load(pictureFile))
  heading = love.graphics.newFont(load(fontFile), 40)
  caption = love.graphics.newFont(load(fontFile), 18)
end

function love.draw()
  love.graphics.draw(picture, 0, 0)
  love.graphics.setFont(heading)
  love.graphics.print("Vantor of Ostravine", 120, 80)
  love.graphics.setFont(caption)
  for i, text in ipairs(captions) do love.graphics.print(text, 300, 200 + 40 * i) end
end

"""The padlock drawn over a locked chapter picture (400 x 460)."""
from svgkit import Svg, dark, light


def lock():
    s = Svg(400, 460, 'lock')
    s.ellipse(200, 440, 150, 16, '#000000', 'opacity="0.25"')
    # shackle: thick ring whose lower half hides behind the body
    s.path('M92 230 L92 150 A108 108 0 0 1 308 150 L308 230 L256 230 L256 150 A56 56 0 0 0 144 150 L144 230 Z',
           s.lin([(0, '#E4E8EE'), (0.5, '#A9B1BD'), (1, '#7A8494')], 0, 0, 1, 0))
    s.path('M104 230 L104 150 A96 96 0 0 1 150 68 L156 80 A84 84 0 0 0 116 150 L116 230 Z', '#FFFFFF', 'opacity="0.45"')
    s.rect(40, 200, 320, 240, '#1B2440', rx=44)
    s.rect(48, 196, 304, 232, s.lin([(0, '#FFB23F'), (0.55, '#FF8A00'), (1, '#FF5E00')]), rx=40)
    s.rect(64, 212, 272, 40, '#FFFFFF', 'opacity="0.22"', )
    s.rect(48, 376, 304, 52, '#000000', 'opacity="0.10"')
    s.circle(200, 300, 36, '#1B2440')
    s.path('M184 306 L216 306 L226 376 L174 376 Z', '#1B2440')
    s.circle(192, 292, 10, '#FFFFFF', 'opacity="0.35"')
    return s

import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Button, ButtonColor, fillClip } from './Button';

describe('Button', () => {
  it.each<[number | undefined, string]>([
    [undefined, 'inset(0 0 0 0)'],
    [0, 'inset(0 0 0 0)'],
    [40, 'inset(0 60% 0 0)'],
    [100, 'inset(0 0% 0 0)'],
    [140, 'inset(0 0% 0 0)'],
    [-5, 'inset(0 100% 0 0)'],
  ])('progress %s clips the coloured layer to %s', (progress, clip) => {
    expect(fillClip(progress)).toBe(clip);
  });

  it('shows its colour over the left 40 % at progress 40, over the dark base', () => {
    render(
      <Button colour={ButtonColor.GREEN} progress={40}>
        Play
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Play' });
    const [base, fill] = button.children as unknown as HTMLElement[];
    expect(base!.className).toContain('button__base');
    expect(fill!.className).toContain('button__fill--green');
    expect(fill!.style.clipPath).toBe('inset(0 60% 0 0)');
  });
});

import { useParams } from 'react-router';

// Holds a route's place until its page is built; shows which page and which parameters it was given.
export function PagePlaceholder({ title }: { title: string }) {
  const parameters = Object.entries(useParams());
  return (
    <section className="page-placeholder page-background">
      <h1>{title}</h1>
      {parameters.map(([name, value]) => (
        <p key={name}>
          {name}: {value}
        </p>
      ))}
    </section>
  );
}
